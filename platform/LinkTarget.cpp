#include "LinkTarget.h"

#include "Host.h"
#include "HostPath.h"

namespace platform {

std::string linkTargetHostPath(const std::string& directoryHost, const std::string& name)
{
    if (directoryHost.empty() || name.empty())
        return {};
    const std::string link = joinHost(directoryHost, name);
    // The host gives the path itself back when it cannot resolve it.
    const std::string target = host::realPath(link);
    return target == link ? std::string() : target;
}

}  // namespace platform
