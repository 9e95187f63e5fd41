/*
 * Turns Windows error codes into the platform's own, with errorFromWin32 as the single table that
 * the other two functions end in.
 */
#include "Win32Errors.h"

#include "Errors.h"

#include <windows.h>
#include <winternl.h>

namespace platform::win32 {

int errorFromWin32(std::uint32_t code)
{
    switch (code) {
    case ERROR_SUCCESS:
        return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return error::NotFound;
    case ERROR_ACCESS_DENIED:
        return error::AccessDenied;
    case ERROR_WRITE_PROTECT:
        return error::ReadOnlyVolume;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return error::Busy;
    case ERROR_INVALID_HANDLE:
        return error::BadHandle;
    case ERROR_INVALID_DRIVE:
        return error::NoDevice;
    case ERROR_NOT_READY:
        return error::NoMedium;
    case ERROR_DIRECTORY:
        return error::NotDirectory;
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
        return error::InvalidArgument;
    case ERROR_NO_MORE_FILES:
        return error::NoMoreFiles;
    default:
        // Keeps the low 16 bits of an unlisted code, so that it can still be told apart: 1234
        // becomes OtherHostError + 1234.
        return error::OtherHostError + static_cast<int>(code & 0xFFFF);
    }
}

int errorFromStatus(std::int32_t status)
{
    // Tested first because the system translates this status to ERROR_ACCESS_DENIED, and the
    // caller could no longer tell a directory from a refusal.
    if (status == static_cast<std::int32_t>(0xC00000BAL))  // STATUS_FILE_IS_A_DIRECTORY
        return error::IsDirectory;
    return errorFromWin32(RtlNtStatusToDosError(static_cast<NTSTATUS>(status)));
}

// Call it right after the failed call, since another Win32 call in between may replace the
// thread's last error.
int lastError()
{
    return errorFromWin32(GetLastError());
}

}  // namespace platform::win32
