#include "Shell.h"

#include "platform/FileSystem.h"
#include "platform/HostPath.h"
#include "platform/PathForm.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>

namespace shell {

namespace {

QString decodeName(const std::string& bytes)
{
    // Most names are plain ASCII, which reads the same in every encoding and needs no decoder.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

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

bool isRootPath(const std::string& path)
{
    return path.size() == 3 && path[1] == ':' && path[2] == '\\';
}

}  // namespace

QString driveDisplayName(char letter, const platform::Drive& drive)
{
    QString name;
    if (!drive.label.empty())
        name = decodeName(drive.label);
    else if (drive.hostRoot == "/")
        name = QStringLiteral("Dateisystem");
    else
        name = decodeName(platform::lastHostName(drive.hostRoot));
    const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
    return name + QStringLiteral(" (") + QLatin1Char(upper) + QStringLiteral(":)");
}

bool shellFileInfo(const std::string& path, unsigned query, ShellFileInfo& info)
{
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
        std::string host;
        if (fs.lookUpDirectory(path, host) != 0)
            return false;
        info = listedDirectoryInfo(platform::lastHostName(host), query);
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
        info.displayName = decodeName(name);
    if (query & ShellIconIndex)
        info.iconIndex = static_cast<int>(query & ShellOpenIcon ? ShellIcon::OpenFolder : ShellIcon::Folder);
    return info;
}

}  // namespace shell
