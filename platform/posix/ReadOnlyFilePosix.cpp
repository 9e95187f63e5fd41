#include "ReadOnlyFile.h"

#include "Errors.h"
#include "Host.h"
#include "LookedFile.h"

#include <cerrno>
#include <cstdio>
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
int refusalOf(const struct statx& reached)
{
    const mode_t mode = reached.stx_mode;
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
    if (handle_ == kNoHandle)
        return;
    const int fd = static_cast<int>(std::exchange(handle_, kNoHandle));
    // Some FUSE drivers (ntfs-3g, exfat-fuse) move the access time on a read whatever O_NOATIME
    // says: the time the look saw goes back, with the modification time as it is where the
    // volume drops a change whose modification time is left out.
    struct stat now {};
    const timespec looked{static_cast<time_t>(accessed_.seconds), accessed_.nanoseconds};
    const auto moved = [&] {
        return ::fstat(fd, &now) == 0 && (now.st_atim.tv_sec != looked.tv_sec || now.st_atim.tv_nsec != looked.tv_nsec);
    };
    if (moved()) {
        timespec times[2] = {looked, {0, UTIME_OMIT}};
        if (::futimens(fd, times) == 0 && moved()) {
            times[1] = now.st_mtim;
            ::futimens(fd, times);
        }
    }
    ::close(fd);
}

int ReadOnlyFile::open(const DirectoryHandle& directory, const std::string& name, const FileIdentity& listed)
{
    close();
    if (!isBareName(name))
        return EINVAL;
    if (!directory.isOpen())
        return EBADF;

    // The look is the stamp's: path-only handles open nothing, so whatever the name leads to, no
    // FIFO or device sees an open; the object is judged and compared with the list before a byte
    // is read.
    host::LookedFile look;
    if (const int err = host::lookAtName(static_cast<int>(directory.native()), name, &listed, refusalOf, look))
        return err;
    // Only the very object the look holds is opened for reading, through the handle's entry in
    // /proc (not O_NOFOLLOW, which refuses that magic link). Without moving its access time where
    // the host allows (the owner, or root): a file read and then left alone keeps that time too.
    if (const auto* step = host::stepBetweenLookAndUse())
        (*step)();
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", look.fd());
    int fd = ::open(self, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOATIME);
    if (fd < 0 && errno == EPERM)
        fd = ::open(self, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? error::Unreadable : errno;  // without /proc the name is not opened again
    const struct statx& looked = look.file;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) ||
        static_cast<std::uint64_t>(opened.st_dev) != host::deviceOf(looked) ||
        static_cast<std::uint64_t>(opened.st_ino) != looked.stx_ino) {
        ::close(fd);
        return error::Stale;
    }
    handle_ = fd;
    size_ = static_cast<std::uint64_t>(looked.stx_size);
    device_ = host::deviceOf(looked);
    inode_ = static_cast<std::uint64_t>(looked.stx_ino);
    accessed_ = host::fileTimeOf(looked.stx_atime);
    modified_ = host::fileTimeOf(looked.stx_mtime);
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
