#pragma once
// A name given on the command line, seen from the process's current directory: what it names and
// where that lies, as host paths. No Qt.

#include "HostPath.h"

#include <string>

namespace platform {

struct CommandLineName {
    enum class Kind {
        Missing,    // nothing of that name (or a directory on the way is not one)
        Directory,  // a directory, links followed
        File,       // anything else that is there: the file list decides whether it shows it
    };
    Kind kind = Kind::Missing;
    // Directory: the directory itself; File: the directory holding it. Absolute, every link on
    // the way resolved, so two spellings of one directory compare equal.
    HostPath directory;
    // File: its last name, kept as written (a link stays the link the list shows).
    std::string name;
};

// Looks at one command-line argument, relative to the current directory unless absolute.
CommandLineName lookUpCommandLineName(const std::string& argument);

}  // namespace platform
