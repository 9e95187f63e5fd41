#include "SubdirectorySearch.h"

#include "FileSystem.h"
#include "PathForm.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

SubdirectorySearch::ReadObserver& readObserver()
{
    static SubdirectorySearch::ReadObserver observer;
    return observer;
}

bool isDotOrDotDot(const char* n)
{
    return n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'));
}

std::uint32_t directoryAttributes(const char* name)
{
    return name[0] == '.' && !isDotOrDotDot(name) ? attr::Directory | attr::Hidden : attr::Directory;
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

bool holdsBackslash(const char* name)
{
    for (const char* c = name; *c; ++c)
        if (*c == '\\')
            return true;
    return false;
}

}  // namespace

struct SubdirectorySearch::State {
    DIR* dir = nullptr;
    std::vector<DirEntry> entries;  // Whole: what is still to be given, in directory order
    std::size_t nextEntry = 0;
    bool whole = false;
    ~State()
    {
        if (dir)
            ::closedir(dir);
    }
};

SubdirectorySearch::SubdirectorySearch() = default;
SubdirectorySearch::~SubdirectorySearch() = default;

void SubdirectorySearch::setReadObserver(ReadObserver observer)
{
    readObserver() = std::move(observer);
}

void SubdirectorySearch::close()
{
    state_.reset();
}

int SubdirectorySearch::first(const std::string& pattern, DirEntry& entry, Reading reading)
{
    close();
    const std::size_t cut = pattern.rfind('\\');
    const std::string mask = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
    if (mask != "*.*" && mask != "*")
        return EINVAL;
    const std::string directory = cut == std::string::npos ? std::string(".") : pattern.substr(0, cut + 1);

    FileSystem& fs = FileSystem::instance();
    std::string host;
    DirectoryHandle handle;
    if (const int err = fs.openDirectory(directory, handle, host, NameMatch::ByRule, DirectoryHandle::Use::Read))
        return err;
    DIR* dir = ::fdopendir(handle.native());
    if (!dir)
        return errno ? errno : ENOENT;
    handle.release();  // the stream owns the descriptor now
    if (readObserver())
        readObserver()(host);
    state_ = std::make_unique<State>();
    state_->dir = dir;

    if (reading == Reading::Whole) {
        state_->whole = true;
        const int fd = ::dirfd(dir);
        std::vector<DirEntry>& entries = state_->entries;
        // Of names equal but for the case of a..z, the path rule resolves to the first by bytes.
        std::unordered_map<std::string, std::size_t> twinOf;
        for (;;) {
            errno = 0;
            const dirent* e = ::readdir(dir);
            if (!e)
                break;
            if (holdsBackslash(e->d_name) || !isDirectoryEntry(fd, e))
                continue;
            std::string name = e->d_name;
            if (!isDotOrDotDot(e->d_name)) {
                auto [it, inserted] = twinOf.emplace(upperAscii(name), entries.size());
                if (!inserted) {
                    if (name < entries[it->second].name)
                        std::swap(name, entries[it->second].name);
                    continue;
                }
            }
            entries.push_back({std::move(name), 0});
        }
        if (errno) {
            const int err = errno;
            close();
            return err;
        }
        std::vector<std::string> names;
        names.reserve(entries.size());
        for (DirEntry& d : entries) {
            d.attributes = directoryAttributes(d.name.c_str());
            if (!isDotOrDotDot(d.name.c_str()))
                names.push_back(d.name);
        }
        fs.rememberSubdirectories(directory, host, names);
        ::closedir(dir);
        state_->dir = nullptr;
    }
    const int err = next(entry);
    if (err != 0) {
        close();
        return err == noMoreFilesError() ? ENOENT : err;
    }
    return 0;
}

int SubdirectorySearch::next(DirEntry& entry)
{
    if (!state_)
        return noMoreFilesError();
    if (state_->whole) {
        if (state_->nextEntry >= state_->entries.size())
            return noMoreFilesError();
        entry = std::move(state_->entries[state_->nextEntry++]);
        return 0;
    }
    const int fd = ::dirfd(state_->dir);
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(state_->dir);
        if (!e)
            return errno ? errno : noMoreFilesError();
        if (holdsBackslash(e->d_name) || !isDirectoryEntry(fd, e))
            continue;
        entry.name = e->d_name;
        entry.attributes = directoryAttributes(e->d_name);
        return 0;
    }
}

}  // namespace platform
