#pragma once
// Helpers of the Windows-only platform tests: files made and looked at through the Win32 calls
// themselves, with \\?\ paths so that device names and the like are plain names.

#include "FixtureVolumes.h"
#include "platform/win32/Utf16.h"

#include <windows.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace testing_support::win32 {

inline std::wstring longPath(const std::string& hostPath)
{
    return platform::win32::longPath(hostPath).value();
}

// True under Wine, which on Linux cannot keep a file's creation time and reports one of its own.
inline bool runsUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// 100-ns ticks since 1601 of a FILETIME, and back.
inline std::uint64_t ticks(const FILETIME& t)
{
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}
inline FILETIME fileTime(std::uint64_t ticks)
{
    return {static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
}
// Ticks of a number of seconds since 1970.
inline std::uint64_t ticksOfUnixSeconds(std::int64_t seconds)
{
    return static_cast<std::uint64_t>(seconds + 11'644'473'600) * 10'000'000;
}

// What the system tells of an entry without opening it: what stamping must leave alone, and
// its last-write time.
struct EntrySnapshot {
    bool exists = false;
    DWORD attributes = 0;
    std::uint64_t size = 0;
    std::uint64_t creation = 0;
    std::uint64_t access = 0;
    std::uint64_t lastWrite = 0;

    static EntrySnapshot of(const std::string& path)
    {
        EntrySnapshot s;
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExW(longPath(path).c_str(), GetFileExInfoStandard, &data))
            return s;
        s.exists = true;
        s.attributes = data.dwFileAttributes;
        s.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        s.creation = runsUnderWine() ? 0 : ticks(data.ftCreationTime);
        // A directory's access time is the system's to change when it is listed.
        s.access = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? 0 : ticks(data.ftLastAccessTime);
        s.lastWrite = ticks(data.ftLastWriteTime);
        return s;
    }
    EntrySnapshot writtenAt(std::uint64_t lastWriteTicks) const
    {
        EntrySnapshot s = *this;
        s.lastWrite = lastWriteTicks;
        return s;
    }
    bool operator==(const EntrySnapshot&) const = default;
};

inline void PrintTo(const EntrySnapshot& s, std::ostream* os)
{
    if (!s.exists) {
        *os << "{absent}";
        return;
    }
    *os << "{attributes " << std::hex << s.attributes << std::dec << ", size " << s.size << ", created " << s.creation
        << ", accessed " << s.access << ", written " << s.lastWrite << "}";
}

// The times a test file starts with, far from every stamp a test sets (2000, 2001 and 2002).
constexpr std::uint64_t kOldCreation = 125'911'584'000'000'000;
constexpr std::uint64_t kOldAccess = 126'227'808'000'000'000;
constexpr std::uint64_t kOldLastWrite = 126'543'168'000'000'000;

// A new file with contents, those old times and then the given attributes; false when the host
// cannot hold such a name.
inline bool makeOldFile(const std::string& path, const std::string& contents, DWORD attributes = 0)
{
    const HANDLE h = CreateFileW(longPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    WriteFile(h, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr);
    const FILETIME created = fileTime(kOldCreation), accessed = fileTime(kOldAccess), wrote = fileTime(kOldLastWrite);
    SetFileTime(h, &created, &accessed, &wrote);
    CloseHandle(h);
    return attributes == 0 || SetFileAttributesW(longPath(path).c_str(), attributes);
}

inline bool makeDirectory(const std::string& path, DWORD attributes = 0)
{
    return CreateDirectoryW(longPath(path).c_str(), nullptr) &&
           (attributes == 0 || SetFileAttributesW(longPath(path).c_str(), attributes | FILE_ATTRIBUTE_DIRECTORY));
}

// The contents of a file, read through a handle that shares everything.
inline std::string contentsOf(const std::string& path)
{
    const HANDLE h = CreateFileW(longPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return "<cannot open>";
    std::string out;
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(h, buffer, sizeof buffer, &n, nullptr) && n > 0)
        out.append(buffer, n);
    CloseHandle(h);
    return out;
}

}  // namespace testing_support::win32
