#include "LinkCountProbe.h"

#include "FileSystem.h"
#include "Host.h"

#include <algorithm>

namespace platform {

bool LinkCountProbe::holdsNoSubdirectory(const std::string& pathForm)
{
    std::string host;
    if (FileSystem::instance().lookUpDirectory(pathForm, host) != 0)
        return false;
    std::uint64_t device = 0, links = 0;
    if (host::directoryLinks(host, device, links) != 0 || links != 2)
        return false;
    const auto known = std::find_if(devices_.begin(), devices_.end(), [&](const auto& d) { return d.first == device; });
    if (known != devices_.end())
        return known->second;
    const bool counts = host::countsSubdirectoryLinks(host);
    devices_.emplace_back(device, counts);
    return counts;
}

}  // namespace platform
