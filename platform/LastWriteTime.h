#pragma once
// Reading and setting a file's last-write time, and nothing else of it: not its contents, size,
// attributes or access time. The file is never opened, created, truncated or written.

#include "DirectoryHandle.h"
#include "FileStamp.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// A last-write time to the nanosecond: seconds since 1 January 1970 00:00 UTC and the
// nanoseconds within that second.
struct FileTime {
    std::int64_t seconds = 0;
    std::int32_t nanoseconds = 0;
    bool operator==(const FileTime&) const = default;
};

// What one stamp changed: the file it reached (a link's target), that file's last-write time
// before and the time the stamp gave it.
struct StampedFile {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    FileTime previous;
    FileTime stamped;
};

// Sets the last-write time of the file `name` in `directory` to a stamp read as local time.
// The name is taken exactly as given (never matched by letter case) and must be a bare name.
// The name is looked at and its time set by name; nothing is ever opened. A regular file is
// stamped itself, a symbolic link's target when that is a regular file; a directory, FIFO,
// socket or device is refused, as is a read-only file (no write bit), whatever the caller's
// privileges. The result is 0 or an errno code: EACCES for a read-only file, EISDIR for a
// directory, EINVAL for another kind of entry, an invalid name or stamp, EBADF without an open
// directory, else the system's code (ENOENT, EPERM for an immutable file, EROFS, ...).
int setLastWriteTime(const DirectoryHandle& directory, const std::string& name, FileStamp stamp);

// The same, and on success `stamped` tells what was changed, so that it can be taken back.
int setLastWriteTime(const DirectoryHandle& directory, const std::string& name, FileStamp stamp,
                     StampedFile& stamped);

// Takes a stamp back: gives the file `name` in `directory` its previous time again, to the
// nanosecond, by the same path and with the same refusals as setLastWriteTime. Only where the
// name still reaches the file that was stamped (same device and inode) and that file still
// carries the stamped time; else the result is ESTALE and nothing is set.
int restoreLastWriteTime(const DirectoryHandle& directory, const std::string& name, const StampedFile& stamped);

// The last-write time of the file `name` in `directory` (a link's target), looked at by name,
// never opened. 0 or an errno code (EINVAL for an invalid name, EBADF without an open directory).
int getLastWriteTime(const DirectoryHandle& directory, const std::string& name, FileTime& time);

// For tests: called after the name has been looked at and before its time is set, so a test
// can change the entry in between. Empty by default.
void setBetweenLookAndStamp(std::function<void()> step);

}  // namespace platform
