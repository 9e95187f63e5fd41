#pragma once
// The path by which Windows now reaches what a handle holds.

#include <windows.h>

#include <string>

namespace platform::win32 {

// A host path without the "\\?\" prefix; empty when the system cannot tell.
std::string finalPath(HANDLE h);

}  // namespace platform::win32
