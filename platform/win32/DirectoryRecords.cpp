/*
 * Hands out directory entries one at a time from a 64 KiB buffer that a single system query fills
 * with many records, querying again once the last has been taken. The handle's own position
 * carries the listing from one query to the next, so two readers on one handle would take entries
 * from each other.
 */
#include "DirectoryRecords.h"

#include "Errors.h"
#include "Utf16.h"
#include "Win32Errors.h"

namespace platform::win32 {

int DirectoryRecords::next(std::string& name, DWORD& attributes)
{
    std::uint64_t index = 0;
    return next(name, attributes, index);
}

int DirectoryRecords::next(std::string& name, DWORD& attributes, std::uint64_t& index)
{
    if (!filled_) {
        const FILE_INFO_BY_HANDLE_CLASS query = restart_ ? FileIdBothDirectoryRestartInfo : FileIdBothDirectoryInfo;
        if (!GetFileInformationByHandleEx(directory_, query, buffer_.data(),
                                          static_cast<DWORD>(buffer_.size() * sizeof(std::uint64_t)))) {
            const DWORD code = GetLastError();
            // The first query of a directory without entries (an empty drive root) finds no file.
            return restart_ && code == ERROR_FILE_NOT_FOUND ? error::NoMoreFiles : errorFromWin32(code);
        }
        restart_ = false;
        filled_ = true;
        offset_ = 0;
    }
    // The buffer's elements are 8 bytes wide but offset_ counts bytes, hence the cast before the
    // addition.
    const auto* record =
        reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(reinterpret_cast<const unsigned char*>(buffer_.data()) + offset_);
    name = fromWide(record->FileName, record->FileNameLength / sizeof(wchar_t));
    attributes = record->FileAttributes;
    index = static_cast<std::uint64_t>(record->FileId.QuadPart);
    // Zero marks the last record in this buffer, not the end of the directory: only a further
    // query can tell that.
    if (record->NextEntryOffset == 0)
        filled_ = false;
    else
        offset_ += record->NextEntryOffset;
    return 0;
}

}  // namespace platform::win32
