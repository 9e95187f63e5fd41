#include "Host.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::host {

int openDirectory(const std::string& path, DirectoryHandle::Use use, std::intptr_t& handle)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A directory that may be entered but not read is still held, for names relative to it.
    if (fd < 0 && errno == EACCES && use == DirectoryHandle::Use::Enter)
        fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    handle = fd;
    return 0;
}

int enterDirectory(std::intptr_t handle)
{
    return ::fchdir(static_cast<int>(handle)) == 0 ? 0 : errno;
}

int duplicateDirectory(std::intptr_t handle, std::intptr_t& copy)
{
    const int fd = ::fcntl(static_cast<int>(handle), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    copy = fd;
    return 0;
}

void closeDirectory(std::intptr_t handle)
{
    ::close(static_cast<int>(handle));
}

bool sameDirectory(std::intptr_t a, std::intptr_t b)
{
    struct stat sa {}, sb {};
    return ::fstat(static_cast<int>(a), &sa) == 0 && ::fstat(static_cast<int>(b), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

int listFiles(std::intptr_t handle, std::vector<std::string>& names)
{
    // A directory stream of its own, so the held handle's position stays untouched.
    const int fd = ::openat(static_cast<int>(handle), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int err = errno;
        ::close(fd);
        return err;
    }
    errno = 0;
    while (dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        if (n[0] == '.')
            continue;  // hidden, and "." and ".."
        bool isFile = e->d_type == DT_REG;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st {};
            isFile = ::fstatat(fd, n, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (!isFile || std::strchr(n, '\\'))
            continue;
        names.emplace_back(n);
    }
    ::closedir(dir);
    return 0;
}

}  // namespace platform::host
