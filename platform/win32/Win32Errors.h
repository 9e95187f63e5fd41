#pragma once
// The one mapping of the Win32 and native status codes onto the platform's error codes.

#include <cstdint>

namespace platform::win32 {

int errorFromWin32(std::uint32_t code);
// A native status (NTSTATUS), through the system's own translation to a Win32 code.
int errorFromStatus(std::int32_t status);
// errorFromWin32(GetLastError()).
int lastError();

}  // namespace platform::win32
