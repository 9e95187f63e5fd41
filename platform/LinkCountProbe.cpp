#include "LinkCountProbe.h"

#include "FileSystem.h"
#include "Host.h"
#include "HostPath.h"

#include <algorithm>

namespace platform {

bool LinkCountProbe::holdsNoSubdirectory(const PathForm& pathForm)
{
    HostPath host;
    if (FileSystem::instance().lookUpDirectory(pathForm, host) != 0)
        return false;
    std::uint64_t device = 0, links = 0;
    return host::directoryLinks(host.bytes(), device, links) == 0 && links == 2 && countsOn(device, host.bytes());
}

bool LinkCountProbe::holdsNoSubdirectory(const DirectoryHandle& parent, const HostPath& parentHost,
                                         const std::string& name)
{
    std::uint64_t device = 0, links = 0;
    return parent.isOpen() && host::subdirectoryLinks(parent.native(), name, device, links) == 0 && links == 2 &&
           countsOn(device, joinHost(parentHost.bytes(), name));
}

bool LinkCountProbe::countsOn(std::uint64_t device, const std::string& hostPath)
{
    const auto known = std::find_if(devices_.begin(), devices_.end(), [&](const auto& d) { return d.first == device; });
    if (known != devices_.end())
        return known->second;
    const bool counts = host::countsSubdirectoryLinks(hostPath);
    // A false answer is kept too, so that device is not asked about again by this probe.
    devices_.emplace_back(device, counts);
    return counts;
}

}  // namespace platform
