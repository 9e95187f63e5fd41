#pragma once
// Where a listed link leads, to name it to the user.

#include <string>

namespace platform {

// The host path of the file the link `name` in the directory at `directoryHost` reaches now,
// every link on the way resolved; empty when it reaches nothing.
std::string linkTargetHostPath(const std::string& directoryHost, const std::string& name);

}  // namespace platform
