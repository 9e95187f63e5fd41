/*
 * Works on host paths purely as text with '/' as separator, never asking the file system. Paths
 * are compared byte by byte, so isHostPrefix expects a root without a trailing '/', as
 * normaliseHostPath leaves it.
 */
#include "HostPath.h"

namespace platform {

std::string normaliseHostPath(const std::string& path)
{
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        out.push_back(c);
    }
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

bool isHostPrefix(const std::string& root, const std::string& path)
{
    // "/" already ends in the separator, so the test below would look for a second '/' and refuse
    // "/home".
    if (root == "/")
        return !path.empty() && path.front() == '/';
    if (path.compare(0, root.size(), root) != 0)
        return false;
    return path.size() == root.size() || path[root.size()] == '/';
}

std::string joinHost(const std::string& directory, const std::string& name)
{
    if (!directory.empty() && directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

}  // namespace platform
