#pragma once
// Setting a file's last-write time, and nothing else of it: not its contents, size, attributes
// or access time. The file is never created, truncated or written.

#include "DirectoryHandle.h"
#include "FileStamp.h"

#include <string>

namespace platform {

// Sets the last-write time of the file `name` in `directory` to a stamp read as local time.
// The name is taken exactly as given (never matched by letter case) and must be a bare name.
// Only an existing regular file with a write bit is opened, and only for writing; a directory,
// FIFO, socket or device is refused before any open, as is a read-only file, whatever the
// caller's privileges. The result is 0 or an errno code (EACCES for a read-only file, ESTALE when
// the name was replaced between the look and the open, EINVAL for an invalid stamp).
int setLastWriteTime(const DirectoryHandle& directory, const std::string& name, FileStamp stamp);

}  // namespace platform
