#pragma once
// The Windows shell's own answers (wide-character calls): display names and stock icons.

#include "shell/ShellIconList.h"

#include <QIcon>
#include <QString>
#include <string>

namespace shell::win32 {

// The name Explorer shows for a host path, a drive root ("C:\") or a directory; empty when the
// shell gives none.
QString displayName(const std::string& hostPath);

// The shell's small icon for a place of the icon list (the system's folder, open folder and drive
// icons); null when the shell has none (Wine has only those of folders and of the system drive).
QIcon stockIcon(ShellIcon which);

}  // namespace shell::win32
