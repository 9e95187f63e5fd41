#include "OpenedFile.h"

#include "Errors.h"
#include "Win32Errors.h"

#include <cstdint>
#include <vector>

namespace platform::win32 {

namespace {

constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;
constexpr std::int64_t kTicksPerSecond = 10'000'000;  // a FILETIME counts 100 ns

}  // namespace

FileTime fileTimeOf(const FILETIME& t)
{
    const std::int64_t ticks = static_cast<std::int64_t>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) |
                                                         t.dwLowDateTime) -
                               kSecondsFrom1601To1970 * kTicksPerSecond;
    std::int64_t seconds = ticks / kTicksPerSecond, rest = ticks % kTicksPerSecond;
    if (rest < 0) {
        --seconds;
        rest += kTicksPerSecond;
    }
    return {seconds, static_cast<std::int32_t>(rest * 100)};
}

FILETIME fileTimeOf(const FileTime& t)
{
    const std::int64_t ticks = (t.seconds + kSecondsFrom1601To1970) * kTicksPerSecond + t.nanoseconds / 100;
    return {static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32)};
}

bool isBareName(const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.size() > 255)
        return false;
    // ':' would name a stream of a file, '\' and '/' a path.
    return name.find_first_of(std::string("\\/:\0", 4)) == std::string::npos;
}

bool openedName(HANDLE file, std::wstring& name)
{
    std::vector<std::uint32_t> buffer(2048);
    if (!GetFileInformationByHandleEx(file, FileNameInfo, buffer.data(), static_cast<DWORD>(buffer.size() * 4)))
        return false;
    const auto* info = reinterpret_cast<const FILE_NAME_INFO*>(buffer.data());
    const std::wstring path(info->FileName, info->FileNameLength / sizeof(wchar_t));
    name = path.substr(path.rfind(L'\\') + 1);
    return true;
}

int refusalOf(HANDLE file, const std::wstring& name, BY_HANDLE_FILE_INFORMATION& info)
{
    if (!GetFileInformationByHandle(file, &info))
        return lastError();
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return error::IsDirectory;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)
        return error::InvalidArgument;
    // Refused here, since the system lets a privileged caller write a read-only file.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        return error::AccessDenied;
    std::wstring onDisk;
    if (!openedName(file, onDisk))
        return lastError();
    return onDisk == name ? 0 : error::NotFound;  // the system matched a twin in other case
}

}  // namespace platform::win32
