#include "ReadOnlyFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

bool isBareName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

int refusalOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return EISDIR;
    return S_ISREG(mode) ? 0 : EINVAL;
}

}  // namespace

ReadOnlyFile::~ReadOnlyFile()
{
    close();
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
{
    *this = std::move(other);
}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept
{
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, kNoHandle);
        size_ = other.size_;
        device_ = other.device_;
        inode_ = other.inode_;
        accessed_ = other.accessed_;
        modified_ = other.modified_;
    }
    return *this;
}

void ReadOnlyFile::close()
{
    if (handle_ != kNoHandle)
        ::close(static_cast<int>(std::exchange(handle_, kNoHandle)));
}

int ReadOnlyFile::open(const DirectoryHandle& directory, const std::string& name)
{
    close();
    if (!isBareName(name))
        return EINVAL;
    if (!directory.isOpen())
        return EBADF;
    const int dir = static_cast<int>(directory.native());
    struct stat looked {};
    if (::fstatat(dir, name.c_str(), &looked, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    const bool link = S_ISLNK(looked.st_mode);
    if (link && ::fstatat(dir, name.c_str(), &looked, 0) != 0)
        return errno;
    if (const int refused = refusalOf(looked.st_mode))
        return refused;

    // A path-only handle first: it opens nothing, so whatever the name now leads to, no FIFO or
    // device sees an open. Only once it shows the regular file the look saw is that very file
    // opened for reading, through the handle's entry in /proc.
    const int pathFd = ::openat(dir, name.c_str(), O_PATH | O_CLOEXEC | (link ? 0 : O_NOFOLLOW));
    if (pathFd < 0)
        return errno;
    struct stat held {};
    int fd = -1;
    int err = 0;
    if (::fstat(pathFd, &held) != 0)
        err = errno;
    else if (!S_ISREG(held.st_mode) || held.st_dev != looked.st_dev || held.st_ino != looked.st_ino)
        err = ESTALE;
    else {
        const std::string self = "/proc/self/fd/" + std::to_string(pathFd);
        fd = ::open(self.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            // Without /proc: by name again, never following a link, and checked once opened.
            fd = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            // A listed link cannot be opened without following it; the path-only check stands.
            if (fd < 0 && errno == ELOOP && link)
                fd = ::openat(dir, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        }
        if (fd < 0)
            err = errno;
    }
    ::close(pathFd);
    if (err)
        return err;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != looked.st_dev ||
        opened.st_ino != looked.st_ino) {
        ::close(fd);
        return ESTALE;
    }
    handle_ = fd;
    size_ = static_cast<std::uint64_t>(opened.st_size);
    device_ = static_cast<std::uint64_t>(opened.st_dev);
    inode_ = static_cast<std::uint64_t>(opened.st_ino);
    accessed_ = {static_cast<std::int64_t>(opened.st_atim.tv_sec), static_cast<std::int32_t>(opened.st_atim.tv_nsec)};
    modified_ = {static_cast<std::int64_t>(opened.st_mtim.tv_sec), static_cast<std::int32_t>(opened.st_mtim.tv_nsec)};
    return 0;
}

int ReadOnlyFile::read(std::uint64_t offset, std::size_t count, std::string& bytes) const
{
    bytes.clear();
    if (handle_ == kNoHandle)
        return EBADF;
    bytes.resize(count);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(static_cast<int>(handle_), bytes.data() + done, count - done,
                                  static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            bytes.clear();
            return err;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return 0;
}

}  // namespace platform
