#include "Host.h"

#include "Errors.h"
#include "LookedFile.h"
#include "PosixAttributes.h"
#include "VolumeTimes.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::host {

namespace {

bool isBareName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool isValidTime(const FileTime& t)
{
    return t.nanoseconds >= 0 && t.nanoseconds <= 999'999'999;
}

// 0 when what a look reached may be stamped, else the code it is refused with.
int refusalOf(const struct statx& looked)
{
    if (S_ISDIR(looked.stx_mode))
        return EISDIR;
    if (!S_ISREG(looked.stx_mode))
        return EINVAL;
    // Refused here, since the kernel lets a privileged caller stamp a read-only file.
    if (attributesFor({}, false, true, looked.stx_mode) & attr::ReadOnly)
        return EACCES;
    return 0;
}

// The same for a folder's own time, where only a directory is stamped.
int refusalOfDirectory(const struct statx& looked)
{
    if (!S_ISDIR(looked.stx_mode))
        return ENOTDIR;
    if ((looked.stx_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return EACCES;
    return 0;
}

// The kernel answers EPERM both to a caller who does not own the file and for a file that nobody
// may change (immutable, append-only); the file's attributes tell which it was.
int refusalOfTimes(int fd, int refused)
{
    struct statx looked {};
    constexpr auto unchangeable = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
    if (refused == EPERM && ::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE, &looked) == 0 &&
        (looked.stx_attributes & looked.stx_attributes_mask & unchangeable) != 0)
        return error::Unchangeable;
    return refused;
}

// The file handle of what a path-only handle holds; empty where the file system gives none.
FileHandleId fileHandleOf(int fd)
{
    alignas(file_handle) unsigned char storage[sizeof(file_handle) + sizeof(FileHandleId::bytes)];
    auto* handle = reinterpret_cast<file_handle*>(storage);
    handle->handle_bytes = sizeof(FileHandleId::bytes);
    int mountId = 0;
    FileHandleId id;
    if (::name_to_handle_at(fd, "", handle, &mountId, AT_EMPTY_PATH) != 0)
        return id;  // EOPNOTSUPP, or EOVERFLOW for a handle longer than we keep
    id.type = handle->handle_type;
    id.size = static_cast<std::uint8_t>(handle->handle_bytes);
    std::memcpy(id.bytes.data(), handle->f_handle, id.size);
    return id;
}

// True when a stamped file still is what the stamp recorded: the same device and inode and the
// same birth time, or where the volume gives none the same file handle (its inode's generation),
// or where neither is had the same size; and the time the volume stored.
bool stillStamped(int fd, const struct statx& looked, const StampedFile& expected)
{
    if (deviceOf(looked) != expected.device || looked.stx_ino != expected.inode ||
        fileTimeOf(looked.stx_mtime) != expected.stamped)
        return false;
    if (expected.hasBirth)
        return givesBirthTime(looked) && fileTimeOf(looked.stx_btime) == expected.born;
    if (expected.handle.size != 0)
        return fileHandleOf(fd) == expected.handle;
    return static_cast<std::int64_t>(looked.stx_size) == expected.size;
}

// Sets the modification time through a path-only handle, and the access time where given (else it
// is left alone). AT_EMPTY_PATH names the handle's own object; kernels that refuse it for
// utimensat reach it through /proc/self/fd instead.
int setTimesThrough(int fd, const FileTime& modified, const FileTime* accessed)
{
    static std::atomic<bool> emptyPathRefused{false};
    const struct timespec times[2] = {
        accessed ? timespec{static_cast<time_t>(accessed->seconds), accessed->nanoseconds} : timespec{0, UTIME_OMIT},
        {static_cast<time_t>(modified.seconds), modified.nanoseconds}};
    if (!emptyPathRefused.load(std::memory_order_relaxed)) {
        if (::utimensat(fd, "", times, AT_EMPTY_PATH) == 0)
            return 0;
        // The times were checked: EINVAL here means the flag itself is unknown.
        if (errno != EINVAL)
            return errno;
        emptyPathRefused.store(true, std::memory_order_relaxed);
    }
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    return ::utimensat(AT_FDCWD, path, times, 0) == 0 ? 0 : errno;
}

// A stored time that is the asked one, or that one rounded to the volume's resolution (FAT keeps
// 2 s, exFAT 10 ms, NTFS 100 ns, some FUSE volumes 1 s).
bool storedAsAsked(const FileTime& stored, const FileTime& asked)
{
    constexpr std::int64_t kCoarsest = 2'000'000'000;  // nanoseconds
    // A time cut by centuries is no rounding: told apart before the nanoseconds could overflow.
    const std::int64_t seconds = stored.seconds - asked.seconds;
    if (seconds > 3 || seconds < -3)
        return false;
    const std::int64_t difference = seconds * 1'000'000'000 + (stored.nanoseconds - asked.nanoseconds);
    return difference > -kCoarsest && difference < kCoarsest;
}

}  // namespace

int setLastWriteTime(NativeHandle directory, const std::string& name, const FileTime& time,
                     const StampRequest& request)
{
    const StampedFile* expected = request.expected;
    const bool folder = request.directory;
    if (!isBareName(name) && !(folder && name == "."))
        return EINVAL;
    if (directory == kNoHandle)
        return EBADF;
    if (!isValidTime(time) || (request.accessed && !isValidTime(*request.accessed)))
        return EINVAL;
    // A record taken back is of the kind it was stamped as.
    if (expected && expected->directory != folder)
        return ESTALE;
    // The entry the name must still be: as listed, or as it was when stamped.
    const FileIdentity* required = request.listed ? request.listed : expected ? &expected->entry : nullptr;

    // Look and stamp one object: the entry is taken as a path-only handle, judged through it, its
    // time set through it and read back from it, so a name swapped meanwhile changes nothing of
    // what is stamped.
    LookedFile look;
    if (const int err = lookAtName(static_cast<int>(directory), name, required,
                                   folder ? refusalOfDirectory : refusalOf, look))
        return err;
    // A folder's time is its own: a link is never followed to a directory.
    if (folder && look.isLink())
        return ENOTDIR;
    const int fd = look.fd();
    const struct statx& looked = look.file;
    if (expected && !stillStamped(fd, looked, *expected))
        return ESTALE;
    const FileTime previous = fileTimeOf(looked.stx_mtime);
    // A time worked out from the file's own: from the time this very look saw.
    FileTime given = time;
    if (request.fromOwn) {
        const std::optional<FileTime> worked = (*request.fromOwn)(previous);
        if (!worked || !isValidTime(*worked) ||
            static_cast<std::int64_t>(static_cast<time_t>(worked->seconds)) != worked->seconds)
            return error::OutOfRange;
        given = *worked;
    }
    // A time the volume cannot hold is refused before it is cut. Taking a stamp back gives a time
    // the volume held.
    if (!expected && !fitsEveryVolume(given.seconds)) {
        const VolumeTimes volume = volumeTimesOf(fd, givesBirthTime(looked), looked.stx_mnt_id);
        if (given.seconds < volume.earliest || given.seconds > volume.latest)
            return error::BeyondVolume;
    }
    if (request.betweenLookAndStamp)
        (*request.betweenLookAndStamp)();
    // The access time is left out where not given, so the kernel reports a change of the
    // modification time alone; a volume that drops such a change (bindfs and other FUSE volumes
    // ignore UTIME_OMIT) is given the access time the look saw in a second call.
    const FileTime lookedAccess = fileTimeOf(looked.stx_atime);
    const FileTime* accessed = request.accessed;
    if (const int err = setTimesThrough(fd, given, accessed))
        return refusalOfTimes(fd, err);
    if (request.betweenStampAndReadBack)
        (*request.betweenStampAndReadBack)(accessed != nullptr);

    // What the volume stored: the time asked, rounded, or something else (nothing at all, or a
    // time cut to its range); then the old time goes back where it changed.
    struct statx after {};
    int unread = statxOf(fd, after);
    FileTime stored = unread ? previous : fileTimeOf(after.stx_mtime);
    if (!unread && !accessed && stored == previous && !storedAsAsked(stored, given)) {
        accessed = &lookedAccess;
        if (setTimesThrough(fd, given, accessed) == 0) {
            if (request.betweenStampAndReadBack)
                (*request.betweenStampAndReadBack)(true);
            unread = statxOf(fd, after);
            stored = unread ? previous : fileTimeOf(after.stx_mtime);
        }
    }
    if (unread || !storedAsAsked(stored, given)) {
        if (unread || stored != previous)
            setTimesThrough(fd, previous, accessed);
        return error::NotStored;
    }
    if (!accessed && fileTimeOf(after.stx_atime) != lookedAccess) {
        // The access time moved although it was left out (sshfs makes it the time of the call):
        // it goes back in a second call.
        if (setTimesThrough(fd, stored, &lookedAccess) == 0 && statxOf(fd, after) == 0)
            stored = fileTimeOf(after.stx_mtime);
    }
    if (StampedFile* done = request.done) {
        StampedFile record;
        record.device = deviceOf(looked);
        record.inode = static_cast<std::uint64_t>(looked.stx_ino);
        record.hasBirth = givesBirthTime(looked);
        if (record.hasBirth)
            record.born = fileTimeOf(looked.stx_btime);
        else
            record.handle = fileHandleOf(fd);
        record.size = static_cast<std::int64_t>(looked.stx_size);
        record.entry = look.found;
        record.previous = previous;
        record.stamped = stored;
        record.directory = folder;
        *done = record;
    }
    return 0;
}

int getLastWriteTime(NativeHandle directory, const std::string& name, FileTime& time)
{
    if (!isBareName(name))
        return EINVAL;
    if (directory == kNoHandle)
        return EBADF;
    struct stat looked {};
    if (::fstatat(static_cast<int>(directory), name.c_str(), &looked, 0) != 0)
        return errno;
    time = {static_cast<std::int64_t>(looked.st_mtim.tv_sec), static_cast<std::int32_t>(looked.st_mtim.tv_nsec)};
    return 0;
}

int getLastWriteTime(NativeHandle directory, const std::string& name, const FileIdentity& listed, FileTime& time)
{
    if (!isBareName(name))
        return EINVAL;
    if (directory == kNoHandle)
        return EBADF;
    LookedFile look;
    if (const int err = lookAtName(static_cast<int>(directory), name, &listed, nullptr, look))
        return err;
    time = fileTimeOf(look.file.stx_mtime);
    return 0;
}

}  // namespace platform::host
