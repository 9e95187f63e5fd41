/*
 * Compares, joins and cuts '/'-separated paths as plain text without asking the file system, so
 * ".", ".." and links stay as written.
 */
#include "HostPath.h"

namespace platform {

char hostSeparator()
{
    return '/';
}

std::string normaliseHostPath(const std::string& path)
{
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        out.push_back(c);
    }
    // Stops at one character so that "/" survives; "//srv//a/" ends as "/srv/a".
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

bool isHostPrefix(const std::string& root, const std::string& path)
{
    if (root == "/")
        return !path.empty() && path.front() == '/';
    if (path.compare(0, root.size(), root) != 0)
        return false;
    // The '/' test keeps "/mnt/ab" from counting as below "/mnt/a".
    return path.size() == root.size() || path[root.size()] == '/';
}

std::string joinHost(const std::string& directory, const std::string& name)
{
    if (!directory.empty() && directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

std::string hostPathBelow(const std::string& root, const std::string& path)
{
    // Cuts by length alone, so root must already be known as a prefix, as isHostPrefix tells:
    // "/mnt" and "/mnt/a" leave "/a", then "a".
    std::string rest = path.substr(root == "/" ? 1 : root.size());
    if (!rest.empty() && rest.front() == '/')
        rest.erase(0, 1);
    return rest;
}

std::string lastHostName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace platform
