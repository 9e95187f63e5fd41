#pragma once
// Host paths that Windows gives back: for a handle, or from its own calls.

#include <windows.h>

#include <string>

namespace platform::win32 {

// The path by which the system now reaches what a handle holds, without the "\\?\" prefix;
// empty when the system cannot tell.
std::string finalPath(HANDLE h);
// A path the system gave back, without its "\\?\" prefix.
std::string plainPath(const std::wstring& path);

}  // namespace platform::win32
