#include "Host.h"

#include "Errors.h"
#include "OpenedFile.h"
#include "Utf16.h"
#include "Win32Errors.h"

#include <windows.h>
#include <winternl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::host {

namespace {

constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;
constexpr std::int64_t kTicksPerSecond = 10'000'000;  // a FILETIME counts 100 ns

using win32::fileTimeOf;
using win32::isBareName;
using win32::openedName;
using win32::refusalOf;

// The file's identity as StampedFile keeps it.
bool sameFile(const BY_HANDLE_FILE_INFORMATION& info, const StampedFile& stamped)
{
    return info.dwVolumeSerialNumber == stamped.device &&
           ((static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow) == stamped.inode;
}

// The name inside the held directory, opened relative to its handle: no path is parsed, so
// "nul" or "con" is a file of that name, and a directory renamed since it was listed still holds
// the file. Without OBJ_CASE_INSENSITIVE the name is asked for exactly where the system can.
struct RelativeName {
    UNICODE_STRING string{};
    OBJECT_ATTRIBUTES attributes{};
    RelativeName(HANDLE directory, std::wstring& name)
    {
        string.Buffer = name.data();
        string.Length = string.MaximumLength = static_cast<USHORT>(name.size() * sizeof(wchar_t));
        InitializeObjectAttributes(&attributes, &string, 0, directory, nullptr);
    }
};

int open(RelativeName& name, ACCESS_MASK access, ULONG sharing, ULONG options, HANDLE& file)
{
    IO_STATUS_BLOCK io{};
    const NTSTATUS status = NtCreateFile(&file, access, &name.attributes, &io, nullptr, 0, sharing, FILE_OPEN,
                                         options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    return status < 0 ? win32::errorFromStatus(status) : 0;
}

// Opens the name through a handle that may only read the attributes: what the file list and a
// look before stamping need, without the file's contents ever being opened.
int openForLooking(RelativeName& name, HANDLE& file)
{
    return open(name, FILE_READ_ATTRIBUTES | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0,
                file);
}

std::int64_t sizeOf(const BY_HANDLE_FILE_INFORMATION& info)
{
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
}

// Whether what a handle holds is still the entry a listing showed. The system follows a link when
// it opens one, so a listed link's own index is not at hand here: only its target's is compared.
bool isListedFile(const BY_HANDLE_FILE_INFORMATION& info, const FileIdentity& listed)
{
    const std::uint64_t index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    if (!listed.known)
        return true;
    if (listed.isLink)
        return listed.targetDevice == 0 || (listed.targetDevice == info.dwVolumeSerialNumber && listed.targetInode == index);
    return listed.device == info.dwVolumeSerialNumber && listed.inode == index;
}

// Whether a stamp may go onto what a handle holds: refusalOf, the entry the listing showed, and
// when a stamp is taken back, the stamped file (the same size, as no file handle is had here)
// still carrying the stamped time.
int refusalToStamp(HANDLE file, const std::wstring& name, const FileIdentity* listed, const StampedFile* expected,
                   BY_HANDLE_FILE_INFORMATION& info)
{
    if (const int refused = refusalOf(file, name, info))
        return refused;
    if (listed && !isListedFile(info, *listed))
        return error::Stale;
    if (expected && (!sameFile(info, *expected) || fileTimeOf(info.ftLastWriteTime) != expected->stamped ||
                     sizeOf(info) != expected->size))
        return error::Stale;
    return 0;
}

int look(RelativeName& name, const std::wstring& asked, const FileIdentity* listed, const StampedFile* expected)
{
    HANDLE file = nullptr;
    if (const int err = openForLooking(name, file))
        return err;
    BY_HANDLE_FILE_INFORMATION info{};
    const int refused = refusalToStamp(file, asked, listed, expected, info);
    CloseHandle(file);
    return refused;
}

int stampOpenFile(HANDLE file, const std::wstring& name, FileTime time, const StampRequest& request)
{
    const FileIdentity* listed = request.listed;
    const StampedFile* expected = request.expected;
    StampedFile* done = request.done;
    BY_HANDLE_FILE_INFORMATION info{};
    if (const int refused = refusalToStamp(file, name, listed, expected, info))
        return refused;
    if (GetFileType(file) != FILE_TYPE_DISK)
        return error::InvalidArgument;
    // A time worked out from the file's own: from the time this very handle shows.
    if (request.fromOwn) {
        const std::optional<FileTime> worked = (*request.fromOwn)(fileTimeOf(info.ftLastWriteTime));
        constexpr std::int64_t kLastSecond = INT64_MAX / kTicksPerSecond - kSecondsFrom1601To1970 - 1;
        if (!worked || worked->seconds < -kSecondsFrom1601To1970 || worked->seconds > kLastSecond)
            return error::OutOfRange;
        time = *worked;
    }
    // FAT and exFAT keep 1980 to 2107 only: a time beyond is refused before it is cut.
    constexpr std::int64_t kFatEarliest = 315'532'800, kFatLatest = 4'354'819'199;
    if (!expected && (time.seconds < kFatEarliest || time.seconds > kFatLatest)) {
        wchar_t fileSystem[MAX_PATH + 1] = {};
        if (GetVolumeInformationByHandleW(file, nullptr, 0, nullptr, nullptr, nullptr, fileSystem, MAX_PATH + 1) &&
            std::wstring(fileSystem).find(L"FAT") != std::wstring::npos)
            return error::BeyondVolume;
    }
    const FILETIME lastWrite = fileTimeOf(time);
    // The access time goes back as it was read before (Wine's GetFileType reads the file, which
    // the host may count as an access), or as the caller's look saw it.
    const FILETIME lastAccess = request.accessed ? fileTimeOf(*request.accessed) : info.ftLastAccessTime;
    if (!SetFileTime(file, nullptr, &lastAccess, &lastWrite))
        return win32::lastError();
    if (request.betweenStampAndReadBack)
        (*request.betweenStampAndReadBack)(true);
    // Read back through the same handle: the time asked, or rounded to the volume's resolution
    // (FAT keeps 2 s), is what the volume took; anything else fails, the old time put back.
    FILETIME written{};
    const bool read = GetFileTime(file, nullptr, nullptr, &written);
    const FileTime stored = read ? fileTimeOf(written) : fileTimeOf(info.ftLastWriteTime);
    const std::int64_t difference =
        (stored.seconds - time.seconds) * 1'000'000'000 + (stored.nanoseconds - time.nanoseconds);
    if (!read || difference <= -2'000'000'000 || difference >= 2'000'000'000) {
        if (!read || stored != fileTimeOf(info.ftLastWriteTime))
            SetFileTime(file, nullptr, &lastAccess, &info.ftLastWriteTime);
        return error::NotStored;
    }
    time = stored;
    if (done) {
        const std::uint64_t index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        StampedFile record;
        record.device = info.dwVolumeSerialNumber;
        record.inode = index;
        record.size = sizeOf(info);
        record.entry = listed ? *listed : expected ? expected->entry : FileIdentity{};
        record.previous = fileTimeOf(info.ftLastWriteTime);
        record.stamped = time;
        *done = record;
    }
    return 0;
}

// The name as the system calls take it, or an error code.
int wideName(NativeHandle directory, const std::string& name, std::wstring& wide)
{
    if (!isBareName(name))
        return error::InvalidArgument;
    if (directory == kNoHandle)
        return error::BadHandle;
    auto converted = win32::toWide(name);
    if (!converted)
        return error::InvalidArgument;
    wide = std::move(*converted);
    return 0;
}

}  // namespace

int setLastWriteTime(NativeHandle directory, const std::string& name, const FileTime& time,
                     const StampRequest& request)
{
    // Folders' own times are stamped on Linux only so far.
    if (request.directory)
        return error::IsDirectory;
    const FileIdentity* listed = request.listed;
    const StampedFile* expected = request.expected;
    std::wstring wide;
    if (const int err = wideName(directory, name, wide))
        return err;
    RelativeName relative(reinterpret_cast<HANDLE>(directory), wide);

    // Look before opening for writing, through a handle that may only read the attributes: a
    // directory, a device or a read-only file is never opened for writing.
    if (const int refused = look(relative, wide, listed, expected))
        return refused;
    if (request.betweenLookAndStamp)
        (*request.betweenLookAndStamp)();
    HANDLE file = nullptr;
    if (const int err = open(relative, GENERIC_WRITE | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             FILE_NON_DIRECTORY_FILE, file))
        return err;
    const int result = stampOpenFile(file, wide, time, request);
    CloseHandle(file);
    return result;
}

namespace {

// The time of the file of exactly this name; with a listed identity, only while it is still the
// file the listing showed.
int lastWriteTimeOf(NativeHandle directory, const std::string& name, const FileIdentity* listed, FileTime& time)
{
    std::wstring wide;
    if (const int err = wideName(directory, name, wide))
        return err;
    RelativeName relative(reinterpret_cast<HANDLE>(directory), wide);
    HANDLE file = nullptr;
    if (const int err = openForLooking(relative, file))
        return err;
    BY_HANDLE_FILE_INFORMATION info{};
    std::wstring onDisk;
    int result = 0;
    if (!GetFileInformationByHandle(file, &info) || !openedName(file, onDisk))
        result = win32::lastError();
    else if (onDisk != wide)
        result = error::NotFound;  // the system matched a twin in other case
    else if (listed && !isListedFile(info, *listed))
        result = error::Stale;
    else
        time = fileTimeOf(info.ftLastWriteTime);
    CloseHandle(file);
    return result;
}

}  // namespace

int getLastWriteTime(NativeHandle directory, const std::string& name, const FileIdentity& listed, FileTime& time)
{
    // The stranger's-link rule is POSIX only: the list's identity is what is checked here.
    return lastWriteTimeOf(directory, name, &listed, time);
}

int getLastWriteTime(NativeHandle directory, const std::string& name, FileTime& time)
{
    return lastWriteTimeOf(directory, name, nullptr, time);
}

}  // namespace platform::host
