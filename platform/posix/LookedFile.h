#pragma once
// One look at a listed name, shared by the stamp, its undo, the time taken from a file and the
// reading of a capture date (posix/ only): the name taken as a path-only handle, a link followed
// by the kernel's protected-symlink rule applied by us, and what it reaches judged through that
// very handle, so nothing read or set afterwards can be another object.

#include "FileTypes.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

namespace platform::host {

// A path-only handle (O_PATH): it opens nothing, so a FIFO or a device runs no open of its own,
// yet the status read and the time set through it reach one and the same object.
class PathHandle {
public:
    PathHandle() = default;
    ~PathHandle() { close(); }
    PathHandle(PathHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    PathHandle& operator=(PathHandle&& other) noexcept
    {
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    PathHandle(const PathHandle&) = delete;
    PathHandle& operator=(const PathHandle&) = delete;

    // `path` relative to the directory `at`; a link at its end is followed only when asked.
    // 0 or an error code.
    int open(int at, const char* path, bool followLast, int extraFlags = 0)
    {
        close();
        fd_ = ::openat(at, path, O_PATH | O_CLOEXEC | extraFlags | (followLast ? 0 : O_NOFOLLOW));
        return fd_ >= 0 ? 0 : errno;
    }
    int fd() const { return fd_; }
    void close()
    {
        if (fd_ >= 0)
            ::close(std::exchange(fd_, -1));
    }

private:
    int fd_ = -1;
};

// What every look asks of statx: type, mode, owner, identity, size, times, birth time, mount.
inline constexpr unsigned kLookedFields = STATX_TYPE | STATX_MODE | STATX_UID | STATX_INO | STATX_SIZE |
                                          STATX_ATIME | STATX_MTIME | STATX_BTIME | STATX_MNT_ID;

// statx of what a handle holds. 0 or an error code.
int statxOf(int fd, struct statx& looked);

inline FileTime fileTimeOf(const struct statx_timestamp& t)
{
    return {static_cast<std::int64_t>(t.tv_sec), static_cast<std::int32_t>(t.tv_nsec)};
}
inline std::uint64_t deviceOf(const struct statx& st)
{
    return static_cast<std::uint64_t>(makedev(st.stx_dev_major, st.stx_dev_minor));
}
inline bool givesBirthTime(const struct statx& st)
{
    return (st.stx_mask & STATX_BTIME) != 0;
}

// What a look found: the entry's handle and status and, for a link, its target's.
struct LookedFile {
    PathHandle entry;
    PathHandle target;   // open for a link only
    struct statx own;   // the entry itself (filled by the look before it is read)
    struct statx file;  // what a stamp reaches: the entry, or the link's target
    FileIdentity found;
    bool isLink() const { return found.isLink; }
    int fd() const { return found.isLink ? target.fd() : entry.fd(); }
};

// Judges what a look reaches before its identity is compared: 0, or the code it is refused with.
using LookRefusal = int (*)(const struct statx& reached);

// Looks at `name` (a bare name) in the directory `dir`. A link is followed, hop by hop where one
// link leads to another, only where the kernel's protected-symlink rule would follow it: in a
// sticky world-writable directory, a link owned by the running user or by the directory's owner
// (else StrangersLink). `refusal`, when given, judges what is reached. With `required` (a known
// identity): the name must still be that entry, a link only where it was one and reaching the
// file it reached; a file born at or after its listing began is not the one listed, where the
// volume sets birth times by this machine's clock. Those give Stale. 0 or an error code.
int lookAtName(int dir, const std::string& name, const FileIdentity* required, LookRefusal refusal,
               LookedFile& look);

}  // namespace platform::host
