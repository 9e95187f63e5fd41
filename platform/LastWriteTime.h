#pragma once
// Setting a file's last-write time, and nothing else of it: not its contents, size, attributes
// or access time. The file is never opened, created, truncated or written.

#include "DirectoryHandle.h"
#include "FileStamp.h"

#include <functional>
#include <string>

namespace platform {

// Sets the last-write time of the file `name` in `directory` to a stamp read as local time.
// The name is taken exactly as given (never matched by letter case) and must be a bare name.
// The name is looked at and its time set by name; nothing is ever opened. A regular file is
// stamped itself, a symbolic link's target when that is a regular file; a directory, FIFO,
// socket or device is refused, as is a read-only file (no write bit), whatever the caller's
// privileges. The result is 0 or an errno code: EACCES for a read-only file, EISDIR for a
// directory, EINVAL for another kind of entry, an invalid name or stamp, EBADF without an open
// directory, else the system's code (ENOENT, EPERM for an immutable file, EROFS, ...).
int setLastWriteTime(const DirectoryHandle& directory, const std::string& name, FileStamp stamp);

// For tests: called after the name has been looked at and before its time is set, so a test
// can change the entry in between. Empty by default.
void setBetweenLookAndStamp(std::function<void()> step);

}  // namespace platform
