#include "Host.h"

#include "DirectoryRecords.h"
#include "Errors.h"
#include "HostPath.h"
#include "FinalPath.h"
#include "Utf16.h"
#include "Win32Errors.h"

#include <windows.h>

namespace platform::host {

namespace {

HANDLE openWith(const std::wstring& path, DWORD access)
{
    return CreateFileW(path.c_str(), access | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// True when a path reaches the very directory a handle holds (see sameDirectory).
bool isSameDirectory(HANDLE held, const wchar_t* path)
{
    const HANDLE h = CreateFileW(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool same = sameDirectory(reinterpret_cast<NativeHandle>(held), reinterpret_cast<NativeHandle>(h));
    CloseHandle(h);
    return same;
}

}  // namespace

int openDirectory(const std::string& path, DirectoryUse use, NativeHandle& handle)
{
    const auto wide = path == "." ? std::optional<std::wstring>(L".") : win32::longPath(path);
    if (!wide)
        return error::InvalidArgument;
    HANDLE h = openWith(*wide, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES);
    // A directory that may be entered but not read is still held, for names relative to it.
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED && use == DirectoryUse::Enter)
        h = openWith(*wide, FILE_TRAVERSE | FILE_READ_ATTRIBUTES);
    if (h == INVALID_HANDLE_VALUE)
        return win32::lastError();
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info) || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(h);
        return error::NotDirectory;  // backup semantics open files too
    }
    handle = reinterpret_cast<std::intptr_t>(h);
    return 0;
}

int openSubdirectory(NativeHandle, const std::string& directoryPath, const std::string& name,
                     DirectoryUse use, NativeHandle& handle)
{
    return openDirectory(joinHost(directoryPath, name), use, handle);
}

int subdirectoryLinks(NativeHandle, const std::string&, std::uint64_t&, std::uint64_t&)
{
    return error::InvalidArgument;  // NTFS keeps no count of subdirectories
}

int enterDirectory(NativeHandle handle)
{
    // Windows enters directories by path only: the path the held directory has now, so that one
    // renamed since it was opened is still the one entered.
    const HANDLE held = reinterpret_cast<HANDLE>(handle);
    const std::string path = win32::finalPath(held);
    if (path.empty())
        return win32::lastError();
    const std::string before = currentDirectory();
    if (const int err = changeDirectory(path))
        return err;
    // Where the system still gives the name the directory was opened by (Wine does after a
    // rename), that name may reach another directory by now: leave it rather than stay there.
    if (!isSameDirectory(held, L".")) {
        if (!before.empty())
            changeDirectory(before);
        return error::Stale;
    }
    return 0;
}

int duplicateDirectory(NativeHandle handle, NativeHandle& copy)
{
    HANDLE duplicate = nullptr;
    const HANDLE process = GetCurrentProcess();
    if (!DuplicateHandle(process, reinterpret_cast<HANDLE>(handle), process, &duplicate, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
        return win32::lastError();
    copy = reinterpret_cast<std::intptr_t>(duplicate);
    return 0;
}

void closeDirectory(NativeHandle handle)
{
    CloseHandle(reinterpret_cast<HANDLE>(handle));
}

// The same volume and the same file index.
bool sameDirectory(NativeHandle a, NativeHandle b)
{
    BY_HANDLE_FILE_INFORMATION ia{}, ib{};
    return GetFileInformationByHandle(reinterpret_cast<HANDLE>(a), &ia) &&
           GetFileInformationByHandle(reinterpret_cast<HANDLE>(b), &ib) &&
           ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
           ia.nFileIndexLow == ib.nFileIndexLow;
}

int directoryIdentity(NativeHandle handle, DirectoryIdentity& identity)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(reinterpret_cast<HANDLE>(handle), &info))
        return win32::lastError();
    identity = {info.dwVolumeSerialNumber,
                (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return 0;
}

bool givesChangeNotices(NativeHandle)
{
    // Windows shares tell their clients of changes, as local volumes do.
    return true;
}

int listFiles(NativeHandle handle, ListedFileSink& sink, bool withIdentities)
{
    const HANDLE directory = reinterpret_cast<HANDLE>(handle);
    BY_HANDLE_FILE_INFORMATION here{};
    if (withIdentities && !GetFileInformationByHandle(directory, &here))
        return win32::lastError();
    win32::DirectoryRecords records(directory);
    std::string name;
    DWORD a = 0;
    std::uint64_t index = 0;
    int err = 0;
    const bool subdirectories = sink.wantsSubdirectories();
    while ((err = records.next(name, a, index)) == 0) {
        const bool hidden = (a & FILE_ATTRIBUTE_HIDDEN) || (!name.empty() && name[0] == '.');
        if ((a & FILE_ATTRIBUTE_DIRECTORY) && subdirectories && name != "." && name != "..") {
            // The bits a search of subdirectories gives: the system's own.
            std::uint32_t bits = attr::Directory;
            if (a & FILE_ATTRIBUTE_HIDDEN)
                bits |= attr::Hidden;
            if (a & FILE_ATTRIBUTE_SYSTEM)
                bits |= attr::System;
            sink.addSubdirectory(name, bits);
        }
        if ((a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) || hidden)
            continue;
        // A link's target is not known from its record: only the link itself is kept.
        const bool link = (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        const FileIdentity identity{here.dwVolumeSerialNumber, index, 0, 0, link, true};
        sink.add(name, withIdentities ? &identity : nullptr);
    }
    return err == error::NoMoreFiles ? 0 : err;
}

}  // namespace platform::host
