#include "LastWriteTime.h"

#include "FileSystem.h"
#include "LocalTime.h"
#include "PosixAttributes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int setLastWriteTime(const DirectoryHandle& directory, const std::string& name, FileStamp stamp)
{
    const auto fields = unpackFileStamp(stamp);
    if (!fields)
        return EINVAL;
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return EINVAL;
    if (!directory.isOpen())
        return EBADF;
    const int dir = directory.native();

    // Look before opening: a FIFO would block or a device act on being opened.
    struct stat looked {};
    if (::fstatat(dir, name.c_str(), &looked, 0) != 0)
        return errno;
    if (S_ISDIR(looked.st_mode))
        return EISDIR;
    if (!S_ISREG(looked.st_mode))
        return EINVAL;
    // Refused here, since the kernel lets a privileged caller write a read-only file.
    if (attributesFor(name, false, true, looked.st_mode) & attr::ReadOnly)
        return EACCES;

    const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int result = 0;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
        result = errno;
    } else if (opened.st_dev != looked.st_dev || opened.st_ino != looked.st_ino) {
        result = ESTALE;  // replaced behind our back: the file we looked at is not the one open
    } else {
        const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(instantOfLocalTime(*fields)), 0}};
        if (::futimens(fd, times) != 0)
            result = errno;
    }
    ::close(fd);
    return result;
}

}  // namespace platform
