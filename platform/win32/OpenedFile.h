#pragma once
// What the Win32 engines ask of a file they open by name: its times, its name on disk, and
// whether the stamping rules let it be touched.

#include "FileTypes.h"

#include <windows.h>

#include <string>

namespace platform::win32 {

FileTime fileTimeOf(const FILETIME& t);
FILETIME fileTimeOf(const FileTime& t);

// A single name inside a directory: no path, no stream, not "." or "..".
bool isBareName(const std::string& name);

// The last name of the file that a handle holds, as the disk stores it.
bool openedName(HANDLE file, std::wstring& name);

// Whether what a handle holds may be stamped: 0 for a file of exactly the asked name that is
// neither a directory, a device nor read-only.
int refusalOf(HANDLE file, const std::wstring& name, BY_HANDLE_FILE_INFORMATION& info);

}  // namespace platform::win32
