#pragma once
// The program's own path form: drive letter, colon, backslash-separated names, as bytes.

#include "PathText.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

// A path in the program's own form: "C:\A\B" (drive, colon, backslashes), as bytes.
using PathForm = PathText<struct PathFormKind>;
// A directory's path form with every name as the disk spelt it when it was listed and a trailing
// backslash ("C:\Windows\System\"), as a tree node keeps it: of case twins, the very one meant.
using NodeSpelling = PathText<struct NodeSpellingKind>;

// A path form taken apart. Components are the names between backslashes, empty ones dropped.
struct PathFormParts {
    char drive = 0;             // upper-case letter, or 0 when the path names no drive
    bool rooted = false;        // a backslash follows the drive (or starts the path)
    std::vector<std::string> components;
};

// Splits a path form; nullopt for a path that cannot be one (a '/' or NUL inside a name).
std::optional<PathFormParts> parsePathForm(const std::string& path);
// Applies "." and ".." lexically; ".." never climbs above the root.
std::vector<std::string> resolveDots(const std::vector<std::string>& components);
// "C:\" for the root, else "C:\A\B" without a trailing backslash.
std::string composePathForm(char drive, const std::vector<std::string>& components);
// Letters a..z turned to A..Z; every other byte unchanged.
std::string upperAscii(std::string text);
// The directory joined to a name by one backslash; none added when the directory ends in one.
std::string joinPathForm(const std::string& directory, const std::string& name);
// Drops a trailing backslash unless the path is a drive root such as "C:\".
std::string withoutTrailingSeparator(const std::string& path);
// Adds a trailing backslash, as node paths end ("C:\A\B\"), unless the path is empty or ends in one.
std::string withTrailingSeparator(std::string path);
// The spelling a tree node of a directory has, from the directory's path form as the system
// spells it ("C:\Windows" -> "C:\Windows\"); empty for an empty path.
NodeSpelling nodeSpellingOf(const PathForm& spelled);

}  // namespace platform
