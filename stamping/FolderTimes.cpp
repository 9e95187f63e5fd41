#include "FolderTimes.h"

#include "platform/Errors.h"
#include "platform/LastWriteTime.h"

#include <optional>

namespace stamping {

namespace {

platform::FileIdentity identityOf(const platform::WalkedDirectory& folder)
{
    platform::FileIdentity identity;
    identity.device = folder.identity.device;
    identity.inode = folder.identity.inode;
    identity.known = true;
    return identity;
}

bool later(const platform::FileTime& a, const platform::FileTime& b)
{
    return a.seconds != b.seconds ? a.seconds > b.seconds : a.nanoseconds > b.nanoseconds;
}

}  // namespace

FolderTimesOutcome stampFolderTimes(const platform::DirectoryHandle& top, const platform::SubfolderWalk& walk,
                                    StampUndo& record, const std::function<bool(std::size_t done)>& beforeEach)
{
    FolderTimesOutcome outcome;
    const std::vector<platform::WalkedDirectory>& folders = walk.directories();
    if (folders.empty())
        return outcome;
    // Each folder's children among the folders the walk read; a folder comes before those below
    // it, so going from the last to the first stamps every folder after all below it.
    std::vector<std::vector<std::size_t>> children(folders.size());
    for (std::size_t i = 1; i < folders.size(); ++i)
        if (folders[i].error == 0)
            children[folders[i].parent].push_back(i);
    platform::WalkedDirectoryOpener opener(top, folders);
    std::size_t done = 0;
    for (std::size_t i = folders.size(); i-- > 0;) {
        const platform::WalkedDirectory& folder = folders[i];
        if (folder.error != 0)
            continue;
        if (beforeEach && !beforeEach(done))
            break;
        ++done;
        const std::string path = platform::SubfolderWalk::relativePath(folders, i);
        const platform::DirectoryHandle* handle = nullptr;
        if (const int err = opener.open(i, handle)) {
            outcome.refused.push_back({path, err});
            continue;
        }
        // The newest of what was counted in it, as it is now: its files (no links) and folders.
        std::optional<platform::FileTime> newest;
        const auto consider = [&](const std::string& name, const platform::FileIdentity& identity) {
            platform::FileTime time;
            if (platform::getLastWriteTime(*handle, name, identity, time) == 0 && (!newest || later(time, *newest)))
                newest = time;
        };
        for (std::size_t f = 0; f < folder.files.size(); ++f)
            if (!folder.identities[f].isLink)
                consider(folder.files[f], folder.identities[f]);
        for (const std::size_t c : children[i])
            consider(folders[c].name, identityOf(folders[c]));
        if (!newest) {
            ++outcome.empty;
            continue;
        }
        // Stamped by its name in its parent, the listed folder as itself.
        const platform::DirectoryHandle* parent = handle;
        if (i != 0)
            if (const int err = opener.open(folder.parent, parent)) {
                outcome.refused.push_back({path, err});
                continue;
            }
        const std::string name = i == 0 ? std::string(".") : folder.name;
        platform::StampedFile stamped;
        if (const int err = platform::setDirectoryLastWriteTime(*parent, name, identityOf(folder),
                                                                platform::StampTimes{*newest, {}, {}}, stamped)) {
            outcome.refused.push_back({path, err});
            continue;
        }
        record.record(name, stamped, i == 0 ? 0 : folder.parent);
        ++outcome.changed;
    }
    return outcome;
}

}  // namespace stamping
