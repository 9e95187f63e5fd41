#include "DirectorySearch.h"

#include "FileSystem.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int noMoreFilesError()
{
    return ENODATA;
}

struct DirectorySearch::State {
    DIR* dir = nullptr;
    std::string mask;
    ~State()
    {
        if (dir)
            ::closedir(dir);
    }
};

DirectorySearch::DirectorySearch() = default;
DirectorySearch::~DirectorySearch() = default;

void DirectorySearch::close()
{
    state_.reset();
}

int DirectorySearch::first(const std::string& pattern, DirEntry& entry)
{
    close();
    const std::size_t cut = pattern.rfind('\\');
    const std::string directory = cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
    std::string mask = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
    if (mask == "*.*" || mask == "*")
        mask.clear();
    std::string host;
    if (const int err = FileSystem::instance().resolveDirectory(directory.empty() ? "." : directory, host))
        return err;
    DIR* dir = ::opendir(host.c_str());
    if (!dir)
        return errno ? errno : ENOENT;
    state_ = std::make_unique<State>();
    state_->dir = dir;
    state_->mask = std::move(mask);
    const int err = next(entry);
    if (err != 0) {
        close();
        return err == noMoreFilesError() ? ENOENT : err;
    }
    return 0;
}

int DirectorySearch::next(DirEntry& entry)
{
    if (!state_)
        return noMoreFilesError();
    const int fd = ::dirfd(state_->dir);
    for (;;) {
        errno = 0;
        dirent* e = ::readdir(state_->dir);
        if (!e)
            return errno ? errno : noMoreFilesError();
        std::string name = e->d_name;
        if (name.find('\\') != std::string::npos)
            continue;
        if (!state_->mask.empty() && name != state_->mask)
            continue;
        struct stat st {};
        if (::fstatat(fd, e->d_name, &st, 0) != 0 && ::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        entry.attributes = attributesFor(name, S_ISDIR(st.st_mode), S_ISREG(st.st_mode), st.st_mode);
        entry.name = std::move(name);
        return 0;
    }
}

}  // namespace platform
