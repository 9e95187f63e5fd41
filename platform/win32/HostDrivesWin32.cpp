#include "DriveTable.h"

#include "Utf16.h"

#include <windows.h>

namespace platform {

DriveTable hostDriveTable()
{
    // A drive without medium answers with an error, never with a "please insert a disk" box.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    DriveTable table;
    const DWORD present = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (!(present & (1u << i)))
            continue;
        const wchar_t root[] = {static_cast<wchar_t>(L'A' + i), L':', L'\\', L'\0'};
        const UINT type = GetDriveTypeW(root);
        Drive drive;
        drive.hostRoot = win32::fromWide(root, 3);
        drive.source = drive.hostRoot;
        drive.type = type <= DRIVE_RAMDISK ? static_cast<DriveType>(type) : DriveType::Unknown;
        // A network root is never touched: its server may be gone and the read would hang.
        if (type != DRIVE_REMOTE) {
            wchar_t label[MAX_PATH + 1] = {};
            if (GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0))
                drive.label = win32::fromWide(label, wcsnlen(label, MAX_PATH));
        }
        table.set(static_cast<char>('A' + i), std::move(drive));
    }
    return table;
}

}  // namespace platform
