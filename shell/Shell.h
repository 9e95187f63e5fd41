#pragma once
// What the shell tells about a drive root or a directory: its display name and its small icons.

#include "platform/DriveTable.h"
#include "platform/PathForm.h"
#include "ShellIconList.h"

#include <QString>
#include <string>

namespace shell {

// What a shell query asks for; combine with |.
enum ShellQuery : unsigned {
    ShellDisplayName = 1,  // the name as the desktop shows it
    ShellIconIndex = 2,    // the icon's index in ShellIconList
    ShellOpenIcon = 4,     // with ShellIconIndex: the icon shown while the folder is open
};

struct ShellFileInfo {
    QString displayName;
    int iconIndex = 0;
};

// Asks the shell about a drive root ("E:\") or a directory in path form. A root answers from the
// drive table alone, so a network volume is never touched; a directory's name is the one the disk
// stores, found through the remembered directories before any resolution. False, with `info`
// cleared, when neither a drive nor a directory answers to the path.
bool shellFileInfo(const platform::PathForm& path, unsigned query, ShellFileInfo& info);

// What shellFileInfo answers for a subdirectory that a listing of its parent has just given by
// its name on disk: the same caption and icons, without looking the directory up again.
ShellFileInfo listedDirectoryInfo(const std::string& name, unsigned query);

// A root's display name as the shell gives it: "USB-STICK (E:)"; for a volume without label
// "Dateisystem (C:)" when it is the host's "/", else the last name of its mount point.
QString driveDisplayName(char letter, const platform::Drive& drive);

}  // namespace shell
