/*
 * Asks the Windows shell for display names and small icons and hands them on as Qt types.
 * stockIcon tries the shell's stock icons first and goes to fallbackIcon only when neither size
 * gave a picture; that one reads the icon of a folder or of the Windows drive through fileIcon.
 * Both ways end in pixmapOf, which uses up the icon handle. A failed call shows as an empty string
 * or a null icon, so callers test the result.
 */
#include "ShellWin32.h"

#include "platform/win32/Utf16.h"

#include <QImage>
#include <QPixmap>
#include <windows.h>
#include <shellapi.h>

namespace shell::win32 {

QString displayName(const std::string& hostPath)
{
    const std::optional<std::wstring> wide = platform::win32::toWide(hostPath);
    if (!wide)
        return {};
    SHFILEINFOW info{};
    if (!SHGetFileInfoW(wide->c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME))
        return {};
    return QString::fromWCharArray(info.szDisplayName);
}

namespace {

QPixmap pixmapOf(HICON icon)
{
    const QImage image = QImage::fromHICON(icon);
    // The image holds its own copy of the pixels, and icons from SHGetFileInfoW and
    // SHGetStockIconInfo belong to the caller, so the handle must go here or each call leaks one.
    // The caller must not use it afterwards.
    DestroyIcon(icon);
    return QPixmap::fromImage(image);
}

// The shell's small icon of a path as Explorer draws it; for a folder, open or closed.
QIcon fileIcon(const wchar_t* path, DWORD attributes, UINT flags)
{
    SHFILEINFOW info{};
    if (!SHGetFileInfoW(path, attributes, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON | flags) || !info.hIcon)
        return {};
    const QPixmap pixmap = pixmapOf(info.hIcon);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

// The icon Explorer gives the folders and the system drive, where the stock icons are missing
// (Wine has none).
QIcon fallbackIcon(ShellIcon which)
{
    switch (which) {
    case ShellIcon::Folder:
        // With SHGFI_USEFILEATTRIBUTES the shell goes by the attribute alone and does not look at
        // the disk, so no folder of this name need exist.
        return fileIcon(L"Ordner", FILE_ATTRIBUTE_DIRECTORY, SHGFI_USEFILEATTRIBUTES);
    case ShellIcon::OpenFolder:
        return fileIcon(L"Ordner", FILE_ATTRIBUTE_DIRECTORY, SHGFI_USEFILEATTRIBUTES | SHGFI_OPENICON);
    case ShellIcon::HardDisk: {
        wchar_t windows[MAX_PATH] = {};
        const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
        // The call returns 0 on failure and the needed size when the buffer is too small.
        // "C:\Windows" gives 10 and the root "C:\"; a path without a drive letter gives a null
        // icon.
        if (length < 3 || length >= MAX_PATH || windows[1] != L':')
            return {};
        const wchar_t root[] = {windows[0], L':', L'\\', 0};
        return fileIcon(root, 0, 0);
    }
    default:
        return {};
    }
}

}  // namespace

QIcon stockIcon(ShellIcon which)
{
    SHSTOCKICONID id = SIID_FOLDER;
    switch (which) {
    case ShellIcon::Folder:
        id = SIID_FOLDER;
        break;
    case ShellIcon::OpenFolder:
        id = SIID_FOLDEROPEN;
        break;
    case ShellIcon::HardDisk:
        id = SIID_DRIVEFIXED;
        break;
    case ShellIcon::Removable:
        id = SIID_DRIVEREMOVE;
        break;
    case ShellIcon::Optical:
        id = SIID_DRIVECD;
        break;
    case ShellIcon::Network:
        id = SIID_DRIVENET;
        break;
    }
    QIcon icon;
    // The small icon, and the large one for screens scaled up.
    for (const UINT size : {UINT(SHGSI_SMALLICON), UINT(SHGSI_LARGEICON)}) {
        SHSTOCKICONINFO info{};
        info.cbSize = sizeof info;
        // A size the shell lacks is skipped, so one size is enough for an icon.
        if (FAILED(SHGetStockIconInfo(id, SHGSI_ICON | size, &info)) || !info.hIcon)
            continue;
        const QPixmap pixmap = pixmapOf(info.hIcon);
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
    }
    return icon.isNull() ? fallbackIcon(which) : icon;
}

}  // namespace shell::win32
