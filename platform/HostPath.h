#pragma once
// Small helpers on host paths: absolute paths in the host's own form, separated by its separator
// ('/' on POSIX, '\' on Windows), as bytes (UTF-8 on Windows).

#include "PathText.h"

#include <string>

namespace platform {

// An absolute path as the host writes it ("/home/anna", "C:\Users\anna"), as bytes.
using HostPath = PathText<struct HostPathKind>;

// The host's path separator.
char hostSeparator();
// Removes doubled and trailing separators; a root ("/", "C:\") keeps its own.
std::string normaliseHostPath(const std::string& path);
// True when root is a prefix of path by whole components ("/home" is no prefix of "/homework").
bool isHostPrefix(const std::string& root, const std::string& path);
// Joins a directory and a name with exactly one separator.
std::string joinHost(const std::string& directory, const std::string& name);
// The part of path below root (a whole-component prefix of it), without a leading separator.
std::string hostPathBelow(const std::string& root, const std::string& path);
// The last name of a host path; empty for a root.
std::string lastHostName(const std::string& path);

}  // namespace platform
