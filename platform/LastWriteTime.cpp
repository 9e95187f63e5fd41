#include "LastWriteTime.h"

#include "FileSystem.h"
#include "LocalTime.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace platform {

namespace {

std::function<void()>& betweenLookAndStamp()
{
    static std::function<void()> step;
    return step;
}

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

// Sets the last-write time of `name` to `time`. When `expected` is given, a stamp is being taken
// back: the name must still reach the file it stamped, with the time it gave. `done` learns
// what was changed.
int setByName(const DirectoryHandle& directory, const std::string& name, const FileTime& time,
              const StampedFile* expected, StampedFile* done)
{
    if (!isBareName(name))
        return EINVAL;
    if (!directory.isOpen())
        return EBADF;
    const int dir = directory.native();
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
    if (const auto& step = betweenLookAndStamp())
        step();
    const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(time.seconds), time.nanoseconds}};
    if (::utimensat(dir, entry, times, follow) != 0)
        return errno;
    if (done)
        *done = {static_cast<std::uint64_t>(looked.st_dev), static_cast<std::uint64_t>(looked.st_ino),
                 modificationOf(looked), time};
    return 0;
}

// The instant of a stamp, or nullopt for one that names no date.
std::optional<FileTime> instantOf(FileStamp stamp)
{
    const auto fields = unpackFileStamp(stamp);
    if (!fields)
        return std::nullopt;
    return FileTime{instantOfLocalTime(*fields), 0};
}

}  // namespace

int setLastWriteTime(const DirectoryHandle& directory, const std::string& name, FileStamp stamp)
{
    const auto time = instantOf(stamp);
    return time ? setByName(directory, name, *time, nullptr, nullptr) : EINVAL;
}

int setLastWriteTime(const DirectoryHandle& directory, const std::string& name, FileStamp stamp,
                     StampedFile& stamped)
{
    const auto time = instantOf(stamp);
    return time ? setByName(directory, name, *time, nullptr, &stamped) : EINVAL;
}

int restoreLastWriteTime(const DirectoryHandle& directory, const std::string& name, const StampedFile& stamped)
{
    return setByName(directory, name, stamped.previous, &stamped, nullptr);
}

void setBetweenLookAndStamp(std::function<void()> step)
{
    betweenLookAndStamp() = std::move(step);
}

int getLastWriteTime(const DirectoryHandle& directory, const std::string& name, FileTime& time)
{
    if (!isBareName(name))
        return EINVAL;
    if (!directory.isOpen())
        return EBADF;
    struct stat looked {};
    if (::fstatat(directory.native(), name.c_str(), &looked, 0) != 0)
        return errno;
    time = modificationOf(looked);
    return 0;
}

}  // namespace platform
