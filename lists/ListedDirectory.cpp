#include "ListedDirectory.h"

#include "platform/Errors.h"

namespace lists {

int ListedDirectory::open(const platform::PathForm& path, platform::NameMatch match, ListedDirectory& listed)
{
    auto& fs = platform::FileSystem::instance();
    ListedDirectory opened;
    if (const int err = fs.openDirectory(path, opened.handle, opened.host, match))
        return err;
    if (const int err = opened.handle.identity(opened.identity))
        return err;
    opened.pathForm = fs.toPathForm(opened.host);
    if (opened.pathForm.empty())
        return platform::error::NotFound;
    listed = std::move(opened);
    return 0;
}

}  // namespace lists
