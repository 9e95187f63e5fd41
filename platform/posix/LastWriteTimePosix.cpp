#include "Host.h"

#include "Errors.h"
#include "FileSystem.h"
#include "PosixAttributes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform::host {

namespace {

bool isBareName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// 0 when an entry of this mode may be stamped, else the code it is refused with.
int refusalOf(const struct stat& looked)
{
    if (S_ISDIR(looked.st_mode))
        return EISDIR;
    if (!S_ISREG(looked.st_mode))
        return EINVAL;
    // Refused here, since the kernel lets a privileged caller stamp a read-only file.
    if (attributesFor({}, false, true, looked.st_mode) & attr::ReadOnly)
        return EACCES;
    return 0;
}

FileTime modificationOf(const struct stat& looked)
{
    return {static_cast<std::int64_t>(looked.st_mtim.tv_sec), static_cast<std::int32_t>(looked.st_mtim.tv_nsec)};
}

// The kernel answers EPERM both to a caller who does not own the file and for a file that nobody
// may change (immutable, append-only); the file's attributes tell which it was.
int refusalOfTimes(int dir, const char* entry, int follow, int refused)
{
    struct statx looked {};
    constexpr auto unchangeable = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
    if (refused == EPERM && ::statx(dir, entry, follow, STATX_TYPE, &looked) == 0 &&
        (looked.stx_attributes & looked.stx_attributes_mask & unchangeable) != 0)
        return error::Unchangeable;
    return refused;
}

}  // namespace

int setLastWriteTime(const DirectoryHandle& directory, const std::string& name, const FileTime& time,
                     const StampedFile* expected, StampedFile* done)
{
    if (!isBareName(name))
        return EINVAL;
    if (!directory.isOpen())
        return EBADF;
    const int dir = static_cast<int>(directory.native());
    const char* entry = name.c_str();

    // Looked at and stamped by name, never opened: a FIFO or a device never sees an open, and
    // a name swapped in between can at most get its own time set.
    struct stat looked {};
    if (::fstatat(dir, entry, &looked, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    int follow = AT_SYMLINK_NOFOLLOW;
    if (S_ISLNK(looked.st_mode)) {
        // The list shows links to files: the target is what gets stamped.
        if (::fstatat(dir, entry, &looked, 0) != 0)
            return errno;
        follow = 0;
    }
    if (const int refused = refusalOf(looked))
        return refused;
    if (expected && (looked.st_dev != expected->device || looked.st_ino != expected->inode ||
                     modificationOf(looked) != expected->stamped))
        return ESTALE;
    stepBetweenLookAndStamp();
    const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(time.seconds), time.nanoseconds}};
    if (::utimensat(dir, entry, times, follow) != 0)
        return refusalOfTimes(dir, entry, follow, errno);
    if (done)
        *done = {static_cast<std::uint64_t>(looked.st_dev), static_cast<std::uint64_t>(looked.st_ino),
                 modificationOf(looked), time};
    return 0;
}

int getLastWriteTime(const DirectoryHandle& directory, const std::string& name, FileTime& time)
{
    if (!isBareName(name))
        return EINVAL;
    if (!directory.isOpen())
        return EBADF;
    struct stat looked {};
    if (::fstatat(static_cast<int>(directory.native()), name.c_str(), &looked, 0) != 0)
        return errno;
    time = modificationOf(looked);
    return 0;
}

}  // namespace platform::host
