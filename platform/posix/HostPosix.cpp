#include "Host.h"

#include "DirentStream.h"
#include "Errors.h"
#include "HostPath.h"
#include "PosixAttributes.h"

#include <cerrno>
#include <cstddef>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace platform {

std::uint32_t attributesFor(const std::string& name, bool isDirectory, bool isRegular, unsigned mode)
{
    std::uint32_t a = 0;
    if (isDirectory)
        a |= attr::Directory;
    else if (isRegular)
        a |= attr::Archive;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        a |= attr::Hidden;
    if ((mode & 0222) == 0)
        a |= attr::ReadOnly;
    return a ? a : attr::Normal;
}

namespace host {

namespace {

bool isDotOrDotDot(const char* n)
{
    return n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'));
}

// True when an entry is a directory, links followed. The entry's own type answers without a
// status call unless it is a link or the file system does not say.
bool isDirectoryEntry(int dirFd, const dirent* e)
{
    if (e->d_type == DT_DIR)
        return true;
    if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN)
        return false;
    struct stat st {};
    return ::fstatat(dirFd, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool isDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool hasSubdirectoryNamed(const std::string& directory, const std::string& name)
{
    return isDirectory(joinHost(directory, name));
}

int directoryLinks(const std::string& path, std::uint64_t& device, std::uint64_t& links)
{
    return subdirectoryLinks(AT_FDCWD, path, device, links);
}

bool countsSubdirectoryLinks(const std::string& path)
{
    struct statfs fs {};
    if (::statfs(path.c_str(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
    case XFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
        return true;
    default:
        return false;
    }
}

std::string currentDirectory()
{
    std::string buffer(PATH_MAX, '\0');
    if (!::getcwd(buffer.data(), buffer.size()))
        return {};
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

std::string realPath(const std::string& path)
{
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

int changeDirectory(const std::string& path)
{
    return ::chdir(path.c_str()) == 0 ? 0 : errno;
}

std::uint32_t attributes(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return attr::Invalid;
    return attributesFor(lastHostName(path), S_ISDIR(st.st_mode), S_ISREG(st.st_mode), st.st_mode);
}

// The reader owns the descriptor it reads.
struct DirectoryReader::State {
    explicit State(int fd) : entries(fd) {}
    ~State() { ::close(entries.fd()); }
    DirentStream entries;
};

DirectoryReader::DirectoryReader() = default;
DirectoryReader::~DirectoryReader() = default;

int DirectoryReader::open(const std::string& path)
{
    state_.reset();
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno ? errno : ENOENT;
    state_ = std::make_unique<State>(fd);
    return 0;
}

int DirectoryReader::open(NativeHandle directory)
{
    state_.reset();
    if (directory == kNoHandle)
        return EBADF;
    state_ = std::make_unique<State>(static_cast<int>(directory));
    return 0;
}

void DirectoryReader::close()
{
    state_.reset();
}

int DirectoryReader::next(std::string& name, std::uint32_t& attributes)
{
    std::size_t unlimited = static_cast<std::size_t>(-1);
    return next(name, attributes, unlimited);
}

int DirectoryReader::next(std::string& name, std::uint32_t& attributes, std::size_t& budget)
{
    if (!state_)
        return error::NoMoreFiles;
    const int fd = state_->entries.fd();
    for (;;) {
        if (budget == 0)
            return error::TryAgain;
        --budget;
        const dirent* e = state_->entries.next();
        if (!e)
            return errno ? errno : error::NoMoreFiles;
        if (std::strchr(e->d_name, '\\'))
            continue;
        if (!isDirectoryEntry(fd, e))
            continue;
        attributes = e->d_name[0] == '.' && !isDotOrDotDot(e->d_name) ? attr::Directory | attr::Hidden
                                                                      : attr::Directory;
        name = e->d_name;
        return 0;
    }
}

}  // namespace host
}  // namespace platform
