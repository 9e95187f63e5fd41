#pragma once
// Names handed to the program from outside, on the command line or dropped onto the window:
// one directory, or files of one directory, or why they cannot be followed.

#include "platform/HostPath.h"

#include <QString>
#include <string>
#include <vector>

namespace app {

struct NamedFiles {
    // The host directory to list; empty when the names cannot be followed.
    platform::HostPath directory;
    // The names in it to select; empty for a directory named alone.
    std::vector<std::string> files;
    // Why the names cannot be followed, for one message; empty when they can.
    QString problem;
};

// Sorts out host paths (relative ones from the current directory): a missing name, several
// directories, a directory beside other names, or files of several directories each give their
// problem; no names give an empty result.
NamedFiles resolveNamedFiles(const std::vector<std::string>& names);

// "„a“" for a name (bytes), as the messages quote it.
QString quotedName(const std::string& bytes);
// "„a“", "„a“ und „b“", "„a“ und 3 weitere".
QString quotedNames(const std::vector<std::string>& names);

}  // namespace app
