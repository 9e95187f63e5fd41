#include "ShellWin32.h"

#include "platform/win32/Utf16.h"

#include <QImage>
#include <QPixmap>
#include <windows.h>
#include <shellapi.h>

namespace platform::shellwin32 {

QString displayName(const std::string& hostPath)
{
    const std::optional<std::wstring> wide = win32::toWide(hostPath);
    if (!wide)
        return {};
    SHFILEINFOW info{};
    if (!SHGetFileInfoW(wide->c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME))
        return {};
    return QString::fromWCharArray(info.szDisplayName);
}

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
        if (FAILED(SHGetStockIconInfo(id, SHGSI_ICON | size, &info)) || !info.hIcon)
            continue;
        const QImage image = QImage::fromHICON(info.hIcon);
        DestroyIcon(info.hIcon);
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace platform::shellwin32
