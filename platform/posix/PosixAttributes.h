#pragma once
// Attribute bits of a POSIX directory entry: Directory for directories, Archive for regular
// files, Hidden for names beginning with '.', ReadOnly when the mode has no write bit at all.

#include <cstdint>
#include <string>

namespace platform {

std::uint32_t attributesFor(const std::string& name, bool isDirectory, bool isRegular, unsigned mode);

}  // namespace platform
