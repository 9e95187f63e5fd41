#pragma once
// Small helpers on host paths ("/"-separated byte strings).

#include <string>

namespace platform {

// Removes doubled and trailing slashes; "/" stays "/".
std::string normaliseHostPath(const std::string& path);
// True when root is a prefix of path by whole components ("/home" is no prefix of "/homework").
bool isHostPrefix(const std::string& root, const std::string& path);
// Joins a directory and a name with exactly one slash.
std::string joinHost(const std::string& directory, const std::string& name);

}  // namespace platform
