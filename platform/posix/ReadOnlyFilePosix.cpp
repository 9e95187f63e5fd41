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

// By the stamping rules: only a regular file that a stamp would not refuse as read-only is read,
// so reading is never left without the stamp that puts its access time back.
int refusalOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return EISDIR;
    if (!S_ISREG(mode))
        return EINVAL;
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ? EACCES : 0;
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

    // The look is a path-only handle: it opens nothing, so whatever the name leads to, no FIFO or
    // device sees an open. A link, which the list shows when it leads to a regular file, is
    // looked through to its target.
    int pathFd = ::openat(dir, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (pathFd < 0)
        return errno;
    struct stat looked {};
    if (::fstat(pathFd, &looked) != 0) {
        const int err = errno;
        ::close(pathFd);
        return err;
    }
    bool link = false;
    if (S_ISLNK(looked.st_mode)) {
        link = true;
        ::close(pathFd);
        pathFd = ::openat(dir, name.c_str(), O_PATH | O_CLOEXEC);
        if (pathFd < 0)
            return errno;
        if (::fstat(pathFd, &looked) != 0) {
            const int err = errno;
            ::close(pathFd);
            return err;
        }
    }
    if (const int refused = refusalOf(looked.st_mode)) {
        ::close(pathFd);
        return refused;
    }
    // Only the very file the look holds is opened for reading, through the handle's entry in /proc.
    // Without moving its access time where the host allows (the owner, or root): a file read and
    // then left alone (no capture date in it) keeps that time too.
    const std::string self = "/proc/self/fd/" + std::to_string(pathFd);
    int fd = ::open(self.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOATIME);
    if (fd < 0 && errno == EPERM)
        fd = ::open(self.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int err = fd < 0 ? errno : 0;
    ::close(pathFd);
    if (fd < 0 && err == ENOENT) {
        // Without /proc: by name again, never following a link the list does not show, and
        // checked to be the file the look saw once opened.
        const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (link ? 0 : O_NOFOLLOW);
        fd = ::openat(dir, name.c_str(), flags | O_NOATIME);
        if (fd < 0 && errno == EPERM)
            fd = ::openat(dir, name.c_str(), flags);
        err = fd < 0 ? errno : 0;
        struct stat opened {};
        if (fd >= 0 && (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != looked.st_dev ||
                        opened.st_ino != looked.st_ino)) {
            ::close(fd);
            return ESTALE;
        }
    }
    if (fd < 0)
        return err;
    handle_ = fd;
    size_ = static_cast<std::uint64_t>(looked.st_size);
    device_ = static_cast<std::uint64_t>(looked.st_dev);
    inode_ = static_cast<std::uint64_t>(looked.st_ino);
    accessed_ = {static_cast<std::int64_t>(looked.st_atim.tv_sec), static_cast<std::int32_t>(looked.st_atim.tv_nsec)};
    modified_ = {static_cast<std::int64_t>(looked.st_mtim.tv_sec), static_cast<std::int32_t>(looked.st_mtim.tv_nsec)};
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
