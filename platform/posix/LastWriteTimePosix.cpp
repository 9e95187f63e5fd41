#include "Host.h"

#include "Errors.h"
#include "PosixAttributes.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// A path-only handle (O_PATH): it opens nothing, so a FIFO or a device runs no open of its own,
// yet the status read and the time set through it reach one and the same object.
class PathHandle {
public:
    PathHandle() = default;
    ~PathHandle()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    PathHandle(const PathHandle&) = delete;
    PathHandle& operator=(const PathHandle&) = delete;

    // `path` relative to the directory `at`; a link at its end is followed only when asked.
    // 0 or an error code.
    int open(int at, const char* path, bool followLast)
    {
        fd_ = ::openat(at, path, O_PATH | O_CLOEXEC | (followLast ? 0 : O_NOFOLLOW));
        return fd_ >= 0 ? 0 : errno;
    }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// Follows the link that `link` holds, in `directory`: its text as it is in that very link,
// resolved as the kernel would (relative to the link's directory, further links followed).
int followLink(int directory, const PathHandle& link, PathHandle& target)
{
    char text[PATH_MAX + 1];
    const ssize_t n = ::readlinkat(link.fd(), "", text, PATH_MAX);
    if (n < 0)
        return errno;
    if (n == 0)
        return ENOENT;
    text[n] = '\0';
    return target.open(directory, text, true);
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

// True when a stamped file still is what the stamp recorded: the same device and inode, and the
// same file handle (its inode's generation), or, where the file system gives none, the same size;
// and the time the stamp gave.
bool stillStamped(int fd, const struct stat& looked, const StampedFile& expected)
{
    if (looked.st_dev != expected.device || looked.st_ino != expected.inode ||
        modificationOf(looked) != expected.stamped)
        return false;
    if (expected.handle.size != 0)
        return fileHandleOf(fd) == expected.handle;
    return looked.st_size == expected.size;
}

// Sets the modification time (and the access time, where given) through a path-only handle. AT_EMPTY_PATH names the handle's own
// object; kernels that refuse it for utimensat reach it through /proc/self/fd instead.
int setTimeThrough(int fd, const FileTime& time, const FileTime* accessed)
{
    static std::atomic<bool> emptyPathRefused{false};
    const struct timespec times[2] = {
        accessed ? timespec{static_cast<time_t>(accessed->seconds), accessed->nanoseconds} : timespec{0, UTIME_OMIT},
        {static_cast<time_t>(time.seconds), time.nanoseconds}};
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

}  // namespace

int setLastWriteTime(NativeHandle directory, const std::string& name, const FileTime& time,
                     const StampRequest& request)
{
    if (!isBareName(name))
        return EINVAL;
    if (directory == kNoHandle)
        return EBADF;
    const auto validTime = [](const FileTime& t) { return t.nanoseconds >= 0 && t.nanoseconds <= 999'999'999; };
    if (!validTime(time) || (request.accessed && !validTime(*request.accessed)))
        return EINVAL;
    const int dir = static_cast<int>(directory);
    const FileIdentity* listed = request.listed;
    const StampedFile* expected = request.expected;
    StampedFile* done = request.done;

    // Look and stamp one object: the entry is taken as a path-only handle, judged through it, and
    // its time set through it, so a name swapped meanwhile changes nothing of what is stamped.
    PathHandle entry;
    if (const int err = entry.open(dir, name.c_str(), false))
        return err;
    struct stat own {};
    if (::fstat(entry.fd(), &own) != 0)
        return errno;
    // The entry the name must still be: as listed, or as it was when stamped.
    const FileIdentity* required = listed ? listed : expected ? &expected->entry : nullptr;
    if (required && !required->known)
        required = nullptr;
    const bool isLink = S_ISLNK(own.st_mode);
    // A link is followed only where the name was that very link before.
    if (required && (isLink != required->isLink ||
                     (isLink && (own.st_dev != required->device || own.st_ino != required->inode))))
        return ESTALE;

    FileIdentity found{static_cast<std::uint64_t>(own.st_dev), static_cast<std::uint64_t>(own.st_ino), 0, 0, isLink,
                       true};
    PathHandle target;
    const PathHandle* file = &entry;
    struct stat looked = own;
    if (isLink) {
        // The list shows links to files: the target is what gets stamped.
        if (const int err = followLink(dir, entry, target))
            return err;
        if (::fstat(target.fd(), &looked) != 0)
            return errno;
        found.targetDevice = static_cast<std::uint64_t>(looked.st_dev);
        found.targetInode = static_cast<std::uint64_t>(looked.st_ino);
        file = &target;
    }
    if (const int refused = refusalOf(looked))
        return refused;
    if (required && (found.device != required->device || found.inode != required->inode ||
                     found.targetDevice != required->targetDevice || found.targetInode != required->targetInode))
        return ESTALE;
    if (expected && !stillStamped(file->fd(), looked, *expected))
        return ESTALE;
    // A time worked out from the file's own: from the time this very look saw.
    FileTime given = time;
    if (request.fromOwn) {
        const std::optional<FileTime> worked = (*request.fromOwn)(modificationOf(looked));
        if (!worked || !validTime(*worked) || static_cast<std::int64_t>(static_cast<time_t>(worked->seconds)) != worked->seconds)
            return error::OutOfRange;
        given = *worked;
    }
    if (request.betweenLookAndStamp)
        (*request.betweenLookAndStamp)();
    StampedFile record;
    if (done) {
        record = {static_cast<std::uint64_t>(looked.st_dev), static_cast<std::uint64_t>(looked.st_ino),
                  fileHandleOf(file->fd()), static_cast<std::int64_t>(looked.st_size), found,
                  modificationOf(looked), given};
    }
    if (const int err = setTimeThrough(file->fd(), given, request.accessed))
        return refusalOfTimes(file->fd(), "", AT_EMPTY_PATH, err);
    if (done)
        *done = record;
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
    time = modificationOf(looked);
    return 0;
}

}  // namespace platform::host
