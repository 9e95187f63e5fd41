#include "ReadOnlyFile.h"

#include "Errors.h"
#include "OpenedFile.h"
#include "Utf16.h"
#include "Win32Errors.h"

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace platform {

namespace {

using win32::fileTimeOf;
using win32::isBareName;
using win32::refusalOf;

std::uint64_t indexOf(const BY_HANDLE_FILE_INFORMATION& info)
{
    return (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

// The name relative to the held directory's handle: no path is parsed, so "nul" is a file of
// that name; without OBJ_CASE_INSENSITIVE the system asks for the exact name where it can.
int openRelative(HANDLE directory, std::wstring& name, ACCESS_MASK access, ULONG sharing, ULONG options,
                 HANDLE& file)
{
    UNICODE_STRING string{};
    string.Buffer = name.data();
    string.Length = string.MaximumLength = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    OBJECT_ATTRIBUTES attributes{};
    InitializeObjectAttributes(&attributes, &string, 0, directory, nullptr);
    IO_STATUS_BLOCK io{};
    const NTSTATUS status = NtCreateFile(&file, access, &attributes, &io, nullptr, 0, sharing, FILE_OPEN,
                                         options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    return status < 0 ? win32::errorFromStatus(status) : 0;
}

}  // namespace

ReadOnlyFile::~ReadOnlyFile()
{
    close();
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
{
    *this = std::move(other);
}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept
{
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, kNoHandle);
        size_ = other.size_;
        device_ = other.device_;
        inode_ = other.inode_;
        accessed_ = other.accessed_;
        modified_ = other.modified_;
        putsBackAccessTime_ = std::exchange(other.putsBackAccessTime_, false);
    }
    return *this;
}

void ReadOnlyFile::close()
{
    if (handle_ == kNoHandle)
        return;
    const auto file = reinterpret_cast<HANDLE>(std::exchange(handle_, kNoHandle));
    BY_HANDLE_FILE_INFORMATION now{};
    if (std::exchange(putsBackAccessTime_, false) && GetFileInformationByHandle(file, &now)) {
        const FILETIME seen = fileTimeOf(accessed_);
        if (now.ftLastAccessTime.dwLowDateTime != seen.dwLowDateTime ||
            now.ftLastAccessTime.dwHighDateTime != seen.dwHighDateTime)
            SetFileTime(file, nullptr, &seen, nullptr);
    }
    CloseHandle(file);
}

int ReadOnlyFile::open(const DirectoryHandle& directory, const std::string& name, const FileIdentity& listed)
{
    close();
    if (!isBareName(name))
        return error::InvalidArgument;
    if (!directory.isOpen())
        return error::BadHandle;
    auto converted = win32::toWide(name);
    if (!converted)
        return error::InvalidArgument;
    std::wstring wide = std::move(*converted);
    const auto held = reinterpret_cast<HANDLE>(directory.native());

    // The look opens nothing but the attributes; the system follows a link to its target.
    HANDLE look = nullptr;
    if (const int err = openRelative(held, wide, FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0, look))
        return err;
    BY_HANDLE_FILE_INFORMATION looked{};
    // Only a file a stamp would not refuse is read, so reading is never left without the stamp
    // that puts its access time back.
    int refused = refusalOf(look, wide, looked);
    if (!refused && GetFileType(look) != FILE_TYPE_DISK)
        refused = error::InvalidArgument;
    CloseHandle(look);
    if (refused)
        return refused;
    // Only the very file the list showed at that name (for a link: the target it had then).
    if (listed.known) {
        const bool same = listed.isLink ? listed.targetDevice == 0 || (listed.targetDevice == looked.dwVolumeSerialNumber &&
                                                                       listed.targetInode == indexOf(looked))
                                        : listed.device == looked.dwVolumeSerialNumber && listed.inode == indexOf(looked);
        if (!same)
            return error::Stale;
    }

    // Then the file for reading its content, sharing reading and writing with everyone else, and
    // proven to be the file the look judged. Writing its attributes is asked for only to tell the
    // system to leave its access time alone; where that is refused, reading goes on without.
    HANDLE file = nullptr;
    const ULONG sharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
    const ULONG options = FILE_NON_DIRECTORY_FILE;
    bool mayKeepAccessTime = true;
    int err = openRelative(held, wide, FILE_READ_DATA | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE,
                           sharing, options, file);
    if (err == error::AccessDenied) {
        mayKeepAccessTime = false;
        err = openRelative(held, wide, FILE_READ_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE, sharing, options, file);
    }
    if (err)
        return err;
    BY_HANDLE_FILE_INFORMATION opened{};
    if (!GetFileInformationByHandle(file, &opened) || opened.dwVolumeSerialNumber != looked.dwVolumeSerialNumber ||
        indexOf(opened) != indexOf(looked) || (opened.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(file);
        return error::Stale;
    }
    if (mayKeepAccessTime) {
        // All ones: no access time is recorded for what this handle reads.
        const FILETIME keep{0xFFFFFFFF, 0xFFFFFFFF};
        SetFileTime(file, nullptr, &keep, nullptr);
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    size_ = (static_cast<std::uint64_t>(looked.nFileSizeHigh) << 32) | looked.nFileSizeLow;
    device_ = looked.dwVolumeSerialNumber;
    inode_ = indexOf(looked);
    accessed_ = fileTimeOf(looked.ftLastAccessTime);
    modified_ = fileTimeOf(looked.ftLastWriteTime);
    putsBackAccessTime_ = mayKeepAccessTime;
    return 0;
}

int ReadOnlyFile::read(std::uint64_t offset, std::size_t count, std::string& bytes) const
{
    bytes.clear();
    if (handle_ == kNoHandle)
        return error::BadHandle;
    bytes.resize(count);
    std::size_t done = 0;
    while (done < count) {
        OVERLAPPED at{};
        const std::uint64_t position = offset + done;
        at.Offset = static_cast<DWORD>(position & 0xFFFFFFFF);
        at.OffsetHigh = static_cast<DWORD>(position >> 32);
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(reinterpret_cast<HANDLE>(handle_), bytes.data() + done, chunk, &got, &at)) {
            if (GetLastError() == ERROR_HANDLE_EOF)
                break;
            const int err = win32::lastError();
            bytes.clear();
            return err;
        }
        if (got == 0)
            break;
        done += got;
    }
    bytes.resize(done);
    return 0;
}

}  // namespace platform
