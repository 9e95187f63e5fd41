#pragma once
// Tells without reading a directory that it holds no real subdirectory: on file systems whose
// directory link count is two plus the number of subdirectories, a count of two says so. A link
// to a directory is no subdirectory to the file system, so callers that count links must still
// read what this calls empty of subdirectories, only not at once.

#include "DirectoryHandle.h"
#include "HostPath.h"
#include "PathForm.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class LinkCountProbe {
public:
    // True when the directory a path form names certainly holds no real subdirectory; false when
    // its count says it may, its file system keeps no such count, or anything fails.
    bool holdsNoSubdirectory(const PathForm& pathForm);

    // The same for the subdirectory `name`, exactly as spelt, of an open directory whose host
    // path is `parentHost`.
    bool holdsNoSubdirectory(const DirectoryHandle& parent, const HostPath& parentHost, const std::string& name);

private:
    bool countsOn(std::uint64_t device, const std::string& hostPath);

    // Whether each device seen so far counts subdirectories; a probe is meant to live for one
    // batch of directories, so a device mounted anew later is asked again.
    std::vector<std::pair<std::uint64_t, bool>> devices_;
};

}  // namespace platform
