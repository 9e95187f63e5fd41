#include "Host.h"

#include "DirectoryRecords.h"
#include "Errors.h"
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

}  // namespace

int openDirectory(const std::string& path, DirectoryHandle::Use use, std::intptr_t& handle)
{
    const auto wide = path == "." ? std::optional<std::wstring>(L".") : win32::longPath(path);
    if (!wide)
        return error::InvalidArgument;
    HANDLE h = openWith(*wide, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES);
    // A directory that may be entered but not read is still held, for names relative to it.
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED && use == DirectoryHandle::Use::Enter)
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

int duplicateDirectory(std::intptr_t handle, std::intptr_t& copy)
{
    HANDLE duplicate = nullptr;
    const HANDLE process = GetCurrentProcess();
    if (!DuplicateHandle(process, reinterpret_cast<HANDLE>(handle), process, &duplicate, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
        return win32::lastError();
    copy = reinterpret_cast<std::intptr_t>(duplicate);
    return 0;
}

void closeDirectory(std::intptr_t handle)
{
    CloseHandle(reinterpret_cast<HANDLE>(handle));
}

bool sameDirectory(std::intptr_t a, std::intptr_t b)
{
    BY_HANDLE_FILE_INFORMATION ia{}, ib{};
    return GetFileInformationByHandle(reinterpret_cast<HANDLE>(a), &ia) &&
           GetFileInformationByHandle(reinterpret_cast<HANDLE>(b), &ib) &&
           ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
           ia.nFileIndexLow == ib.nFileIndexLow;
}

int listFiles(std::intptr_t handle, std::vector<std::string>& names)
{
    win32::DirectoryRecords records(reinterpret_cast<HANDLE>(handle));
    std::string name;
    DWORD a = 0;
    int err = 0;
    while ((err = records.next(name, a)) == 0) {
        const bool hidden = (a & FILE_ATTRIBUTE_HIDDEN) || (!name.empty() && name[0] == '.');
        if (!(a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) && !hidden)
            names.push_back(name);
    }
    return err == error::NoMoreFiles ? 0 : err;
}

}  // namespace platform::host
