/*
 * Walks a directory tree through open handles, so that each step down is one name below its
 * parent's handle and not a full path. startWalk notes the volume the walk must stay on,
 * readWalkedDirectory lists one directory, and openWalkedSubdirectory goes down into one of its
 * subdirectories. reopenWalkedDirectory returns to a directory seen before and checks that it is
 * still the same one. The functions give 0 or a platform error code; a handle passes to the caller
 * only on success and is closed here when a check fails.
 */
#include "Host.h"

#include "DirectoryRecords.h"
#include "Errors.h"
#include "Utf16.h"
#include "Win32Errors.h"

#include <windows.h>
#include <winternl.h>

namespace platform::host {

namespace {

// The volume's serial number and the 64-bit file index together identify a directory: high half 1
// and low half 2 give 0x100000002. On failure both outputs stay untouched and GetLastError still
// holds the reason.
bool identityOf(HANDLE h, DirectoryIdentity& identity, DWORD& attributes)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info))
        return false;
    identity = {info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    attributes = info.dwFileAttributes;
    return true;
}

// Opens a subdirectory relative to its parent's handle, the reparse point itself where it is one
// (a junction, a link or a mounted volume's folder), so none is ever followed.
int openBelow(std::intptr_t parent, const std::string& name, ACCESS_MASK access, HANDLE& opened)
{
    auto wide = win32::toWide(name);
    // Only a single name may pass: a separator would reach further down, a colon would name a
    // stream, and an empty name would open the parent itself.
    if (!wide || name.empty() || name.find_first_of("\\/:") != std::string::npos)
        return error::InvalidArgument;
    UNICODE_STRING string{};
    string.Buffer = wide->data();
    // UNICODE_STRING counts bytes and needs no terminator: "abc" has length 6.
    string.Length = string.MaximumLength = static_cast<USHORT>(wide->size() * sizeof(wchar_t));
    OBJECT_ATTRIBUTES attributes{};
    InitializeObjectAttributes(&attributes, &string, 0, reinterpret_cast<HANDLE>(parent), nullptr);
    IO_STATUS_BLOCK io{};
    // FILE_SYNCHRONOUS_IO_NONALERT requires SYNCHRONIZE, so it is added to whatever access the
    // caller asks for. The result comes back as a status, not through GetLastError.
    const NTSTATUS status =
        NtCreateFile(&opened, access | SYNCHRONIZE, &attributes, &io, nullptr, 0,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN,
                     FILE_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT | FILE_SYNCHRONOUS_IO_NONALERT,
                     nullptr, 0);
    return status < 0 ? win32::errorFromStatus(status) : 0;
}

}  // namespace

int startWalk(std::intptr_t handle, WalkedVolume& volume, DirectoryIdentity& identity)
{
    DWORD attributes = 0;
    if (!identityOf(reinterpret_cast<HANDLE>(handle), identity, attributes))
        return win32::lastError();
    volume = {identity.device, 0};
    return 0;
}

int readWalkedDirectory(std::intptr_t handle, bool, const WalkedVolume& volume, std::vector<std::string>& files,
                        std::vector<FileIdentity>& identities, std::vector<std::string>& subdirectories)
{
    win32::DirectoryRecords records(reinterpret_cast<HANDLE>(handle));
    std::string name;
    DWORD a = 0;
    std::uint64_t index = 0;
    int err = 0;
    // A failure part way leaves the entries read so far in the vectors, so the return value
    // decides whether they are complete.
    while ((err = records.next(name, a, index)) == 0) {
        // The test on the first character drops every dot name, ".git" as well as "..".
        if ((a & FILE_ATTRIBUTE_HIDDEN) || name.empty() || name[0] == '.')
            continue;  // hidden, and "." and ".."
        if (a & FILE_ATTRIBUTE_DIRECTORY) {
            if (!(a & FILE_ATTRIBUTE_REPARSE_POINT))
                subdirectories.push_back(name);
        } else if (!(a & FILE_ATTRIBUTE_DEVICE)) {
            // As the list keeps it: a link's target is not known from its record.
            files.push_back(name);
            // Pushed together with the name, so files[i] and identities[i] describe the same
            // entry.
            identities.push_back({volume.device, index, 0, 0, (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0, true});
        }
    }
    return err == error::NoMoreFiles ? 0 : err;
}

int openWalkedSubdirectory(std::intptr_t parent, const std::string& name, const WalkedVolume& volume,
                           std::intptr_t& handle, DirectoryIdentity& identity)
{
    HANDLE h = nullptr;
    if (const int err = openBelow(parent, name, FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES, h))
        return err;
    DWORD attributes = 0;
    int err = 0;
    // The checks ask the opened handle and not the name, so a swap between listing and opening
    // cannot slip past them.
    if (!identityOf(h, identity, attributes))
        err = win32::lastError();
    else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        err = error::NotDirectory;
    else if (identity.device != volume.device)
        err = error::CrossDevice;
    // The error is already saved here, because CloseHandle may overwrite the last error.
    if (err) {
        CloseHandle(h);
        return err;
    }
    handle = reinterpret_cast<std::intptr_t>(h);
    return 0;
}

int reopenWalkedDirectory(std::intptr_t parent, const std::string& name, const DirectoryIdentity& expected,
                          std::intptr_t& handle)
{
    HANDLE h = nullptr;
    // Readable where it may be read, as a listed directory is held; else for names below it only.
    int err = openBelow(parent, name, FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES, h);
    if (err == error::AccessDenied)
        err = openBelow(parent, name, FILE_TRAVERSE | FILE_READ_ATTRIBUTES, h);
    if (err)
        return err;
    DirectoryIdentity found;
    DWORD attributes = 0;
    // The name may by now belong to another directory. A failed query counts as stale too, since
    // the identity is then unproven.
    if (!identityOf(h, found, attributes) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) || !(found == expected)) {
        CloseHandle(h);
        return error::Stale;
    }
    handle = reinterpret_cast<std::intptr_t>(h);
    return 0;
}

}  // namespace platform::host
