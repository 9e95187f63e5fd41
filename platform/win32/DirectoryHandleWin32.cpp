#include "DirectoryHandle.h"

#include "Errors.h"
#include "Utf16.h"
#include "Win32Errors.h"

#include <windows.h>

#include <vector>

namespace platform {

int DirectoryHandle::openCurrent()
{
    const HANDLE h = CreateFileW(L".", FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return win32::lastError();
    close();
    handle_ = reinterpret_cast<std::intptr_t>(h);
    return 0;
}

void DirectoryHandle::close()
{
    if (isOpen())
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = kNoHandle;
}

int DirectoryHandle::listFiles(std::vector<std::string>& names) const
{
    if (!isOpen())
        return error::BadHandle;
    const HANDLE dir = reinterpret_cast<HANDLE>(handle_);
    // Aligned for the records the system writes into it.
    std::vector<std::uint64_t> buffer(64 * 1024 / sizeof(std::uint64_t));
    FILE_INFO_BY_HANDLE_CLASS query = FileIdBothDirectoryRestartInfo;  // from the start, every time
    for (;;) {
        if (!GetFileInformationByHandleEx(dir, query, buffer.data(), static_cast<DWORD>(buffer.size() * 8))) {
            const DWORD code = GetLastError();
            return code == ERROR_NO_MORE_FILES ? 0 : win32::errorFromWin32(code);
        }
        query = FileIdBothDirectoryInfo;
        const auto* base = reinterpret_cast<const unsigned char*>(buffer.data());
        for (std::size_t offset = 0;;) {
            const auto* e = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(base + offset);
            const std::size_t length = e->FileNameLength / sizeof(wchar_t);
            const DWORD a = e->FileAttributes;
            const bool hidden = (a & FILE_ATTRIBUTE_HIDDEN) || (length > 0 && e->FileName[0] == L'.');
            if (!(a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) && !hidden)
                names.push_back(win32::fromWide(e->FileName, length));
            if (e->NextEntryOffset == 0)
                break;
            offset += e->NextEntryOffset;
        }
    }
}

}  // namespace platform
