#include "Shell.h"

#include "platform/FileSystem.h"
#include "platform/HostPath.h"
#include "platform/PathForm.h"
#include "texts/NameText.h"
#ifdef _WIN32
#include "win32/ShellWin32.h"
#endif

namespace shell {

namespace {

// Types without a case of their own get the hard disk.
ShellIcon driveIcon(platform::DriveType type)
{
    switch (type) {
    case platform::DriveType::Removable:
        return ShellIcon::Removable;
    case platform::DriveType::CdRom:
        return ShellIcon::Optical;
    case platform::DriveType::Remote:
        return ShellIcon::Network;
    default:
        return ShellIcon::HardDisk;
    }
}

// Tests the shape only, "E:\" for instance; whether such a drive exists is for the drive table to
// say.
bool isRootPath(const std::string& path)
{
    return path.size() == 3 && path[1] == ':' && path[2] == '\\';
}

}  // namespace

QString driveDisplayName(char letter, const platform::Drive& drive)
{
#ifdef _WIN32
    // A drive of the system's own (its root is a drive root) has the caption Explorer gives it;
    // a network drive is never asked, so that its server is not touched.
    if (drive.type != platform::DriveType::Remote && drive.hostRoot.size() == 3 && drive.hostRoot[1] == ':') {
        const QString shown = win32::displayName(drive.hostRoot);
        if (!shown.isEmpty())
            return shown;
    }
#endif
    QString name;
    if (!drive.label.empty())
        name = texts::nameText(drive.label);
    else if (drive.hostRoot == "/")
        name = QStringLiteral("Dateisystem");
    else
        name = texts::nameText(platform::lastHostName(drive.hostRoot));
    const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
    return name + QStringLiteral(" (") + QLatin1Char(upper) + QStringLiteral(":)");
}

bool shellFileInfo(const platform::PathForm& pathForm, unsigned query, ShellFileInfo& info)
{
    const std::string& path = pathForm.bytes();
    info = ShellFileInfo();
    platform::FileSystem& fs = platform::FileSystem::instance();
    if (isRootPath(path)) {
        const platform::Drive* drive = fs.drives().find(path[0]);
        if (!drive)
            return false;
        if (query & ShellDisplayName)
            info.displayName = driveDisplayName(path[0], *drive);
        if (query & ShellIconIndex)
            info.iconIndex = static_cast<int>(driveIcon(drive->type));
        return true;
    }
    if (query & ShellDisplayName) {
        platform::HostPath host;
        if (fs.lookUpDirectory(pathForm, host) != 0)
            return false;
        info = listedDirectoryInfo(platform::lastHostName(host.bytes()), query);
#ifdef _WIN32
        if (query & ShellDisplayName) {
            const QString shown = win32::displayName(host.bytes());
            if (!shown.isEmpty())
                info.displayName = shown;
        }
#endif
    } else if (!platform::parsePathForm(path)) {
        return false;
    } else {
        info = listedDirectoryInfo({}, query);
    }
    return true;
}

ShellFileInfo listedDirectoryInfo(const std::string& name, unsigned query)
{
    ShellFileInfo info;
    if (query & ShellDisplayName)
        info.displayName = texts::nameText(name);
    if (query & ShellIconIndex)
        info.iconIndex = static_cast<int>(query & ShellOpenIcon ? ShellIcon::OpenFolder : ShellIcon::Folder);
    return info;
}

}  // namespace shell
