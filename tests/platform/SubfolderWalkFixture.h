#pragma once
// What a walk below a directory found, in a form a test compares at a glance.

#include "platform/SubfolderWalk.h"

#include <map>
#include <set>
#include <string>

namespace testing_support {

// Each directory the walk could read, by its path below the top, with its files.
inline std::map<std::string, std::set<std::string>> walkedFiles(const platform::SubfolderWalk& walk)
{
    std::map<std::string, std::set<std::string>> result;
    const auto& dirs = walk.directories();
    for (std::size_t i = 0; i < dirs.size(); ++i)
        if (dirs[i].error == 0)
            result[platform::SubfolderWalk::relativePath(dirs, i)] = {dirs[i].files.begin(), dirs[i].files.end()};
    return result;
}

}  // namespace testing_support
