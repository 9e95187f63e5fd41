#include "CommandLineName.h"

#include "FileSystem.h"
#include "Host.h"
#include "HostPath.h"

namespace platform {

namespace {

bool isAbsoluteHostPath(const std::string& path)
{
#ifdef _WIN32
    const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    return drive || (path.size() >= 2 && path[0] == '\\' && path[1] == '\\');
#else
    return !path.empty() && path[0] == '/';
#endif
}

}  // namespace

CommandLineName lookUpCommandLineName(const std::string& argument)
{
    CommandLineName found;
    if (argument.empty())
        return found;
    std::string absolute = argument;
#ifdef _WIN32
    for (char& c : absolute)
        if (c == '/')
            c = '\\';
#endif
    if (!isAbsoluteHostPath(absolute))
        absolute = joinHost(host::currentDirectory(), absolute);
    const std::uint32_t attributes = host::attributes(absolute);
    if (attributes == attr::Invalid)
        return found;
    if (attributes & attr::Directory) {
        found.kind = CommandLineName::Kind::Directory;
        found.directory = HostPath(host::realPath(normaliseHostPath(absolute)));
        return found;
    }
    // A file named with a trailing separator is no file: stat has said so already on POSIX.
    const std::string normal = normaliseHostPath(absolute);
    found.name = lastHostName(normal);
    if (found.name.empty() || found.name == "." || found.name == "..")
        return found;
    const std::string parent = normaliseHostPath(normal.substr(0, normal.size() - found.name.size()));
    found.kind = CommandLineName::Kind::File;
    found.directory = HostPath(host::realPath(parent));
    return found;
}

}  // namespace platform
