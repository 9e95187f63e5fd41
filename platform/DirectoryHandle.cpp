#include "DirectoryHandle.h"

#include "HostCalls.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

DirectoryHandle::~DirectoryHandle()
{
    close();
}

DirectoryHandle::DirectoryHandle(DirectoryHandle&& other) noexcept : fd_(other.fd_)
{
    other.fd_ = -1;
}

DirectoryHandle& DirectoryHandle::operator=(DirectoryHandle&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

int DirectoryHandle::openCurrent()
{
    return open(".", Use::Enter);
}

int DirectoryHandle::open(const std::string& hostPath, Use use)
{
    ++hostCalls().opens;
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A directory that may be entered but not read is still held, for names relative to it.
    if (fd < 0 && errno == EACCES && use == Use::Enter)
        fd = ::open(hostPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    close();
    fd_ = fd;
    return 0;
}

int DirectoryHandle::duplicate(DirectoryHandle& copy) const
{
    copy.close();
    if (fd_ < 0)
        return EBADF;
    const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    copy.fd_ = fd;
    return 0;
}

int DirectoryHandle::enter() const
{
    ++hostCalls().enters;
    if (fd_ < 0)
        return EBADF;
    return ::fchdir(fd_) == 0 ? 0 : errno;
}

int DirectoryHandle::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void DirectoryHandle::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

int DirectoryHandle::listFiles(std::vector<std::string>& names) const
{
    ++hostCalls().listings;
    if (fd_ < 0)
        return EBADF;
    // A directory stream of its own, so the held handle's position stays untouched.
    const int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

}  // namespace platform
