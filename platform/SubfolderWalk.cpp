/*
 * Reads a directory tree into a flat list in which each directory refers to its parent by index,
 * and reopens those directories later by the same indices. The walk keeps its own stack of pending
 * names instead of recursing, and gets each parent's handle from a WalkedDirectoryOpener that
 * looks into the list while it grows. The opener holds a chain of open ancestors, and every
 * reopening is checked against the identity recorded in the list. Indices therefore have to stay
 * fixed: entries are only appended during a walk, parents before children.
 */
#include "SubfolderWalk.h"

#include "Errors.h"
#include "Host.h"

#include <algorithm>

namespace platform {

// An error of the top leaves the list empty. Errors further down are stored in the entry concerned
// and the result is still 0, so callers need unreadable and complete to know whether the list
// covers everything.
int SubfolderWalk::read(const DirectoryHandle& top, const std::function<bool(std::size_t)>& keepGoing)
{
    directories_.clear();
    files_ = 0;
    complete_ = true;
    if (!top.isOpen())
        return error::BadHandle;
    host::WalkedVolume volume;
    WalkedDirectory first;
    if (const int err = host::startWalk(top.native(), volume, first.identity))
        return err;
    std::vector<std::string> subdirectories;
    if (const int err = host::readWalkedDirectory(top.native(), false, volume, first.files, first.identities, subdirectories))
        return err;
    files_ = first.files.size();
    directories_.push_back(std::move(first));

    // Depth first: the subdirectories still to read, the next one last.
    struct Pending {
        std::size_t parent;
        std::string name;
    };
    std::vector<Pending> pending;
    // Pushed in reverse because the stack is popped from its end: names A, B, C go on as C, B, A,
    // and A is read next. What A contains is then pushed above B, which gives the depth-first
    // order. The names are moved out and the vector cleared for its next use.
    const auto queue = [&pending](std::size_t parent, std::vector<std::string>& names) {
        for (auto it = names.rbegin(); it != names.rend(); ++it)
            pending.push_back({parent, std::move(*it)});
        names.clear();
    };
    queue(0, subdirectories);
    WalkedDirectoryOpener opener(top, directories_);
    while (!pending.empty()) {
        if (keepGoing && !keepGoing(files_)) {
            complete_ = false;
            break;
        }
        Pending next = std::move(pending.back());
        pending.pop_back();
        WalkedDirectory walked;
        walked.parent = next.parent;
        walked.name = std::move(next.name);
        const DirectoryHandle* parent = nullptr;
        DirectoryHandle opened;
        // The parent may have been replaced or removed since it was read; its child is then listed
        // with that error.
        walked.error = opener.open(next.parent, parent);
        if (walked.error == 0) {
            std::intptr_t native = DirectoryHandle::kNoHandle;
            walked.error = host::openWalkedSubdirectory(parent->native(), walked.name, volume, native, walked.identity);
            if (walked.error == error::CrossDevice || walked.error == error::NotDirectory)
                continue;  // another volume, or no longer a directory of its own: not walked
            if (walked.error == 0)
                opened.adopt(native);
        }
        if (walked.error == 0)
            walked.error =
                host::readWalkedDirectory(opened.native(), true, volume, walked.files, walked.identities, subdirectories);
        // A read can fail after delivering some names. They are dropped, so an entry with an error
        // has no files, adds nothing to the count and queues no children.
        if (walked.error != 0) {
            walked.files.clear();
            walked.identities.clear();
            subdirectories.clear();
        }
        const std::size_t index = directories_.size();
        files_ += walked.files.size();
        directories_.push_back(std::move(walked));
        // Only a directory with children to read is handed to the opener; a leaf's handle is not
        // needed again. The index was taken before the entry was appended, and the entry must be
        // in the list before adopt looks up its parent there.
        if (!subdirectories.empty()) {
            opener.adopt(index, std::move(opened));
            queue(index, subdirectories);
        }
    }
    return 0;
}

std::size_t SubfolderWalk::directoriesWithFiles() const
{
    return static_cast<std::size_t>(
        std::count_if(directories_.begin(), directories_.end(), [](const auto& d) { return !d.files.empty(); }));
}

std::vector<std::size_t> SubfolderWalk::unreadable() const
{
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < directories_.size(); ++i)
        if (directories_[i].error != 0)
            found.push_back(i);
    return found;
}

// Climbs from the directory to the top, collecting names deepest first, then joins them in
// reverse. With index 5 named C under index 2 named A under the top, the names are C, A and the
// result is "A\C". The loop ends because each parent's index is smaller than its child's.
std::string SubfolderWalk::relativePath(const std::vector<WalkedDirectory>& directories, std::size_t index)
{
    std::vector<const std::string*> names;
    for (std::size_t i = index; i != 0; i = directories[i].parent)
        names.push_back(&directories[i].name);
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty())
            path.push_back('\\');
        path += **it;
    }
    return path;
}

std::string SubfolderWalk::relativeFilePath(const std::vector<WalkedDirectory>& directories, std::size_t index,
                                            const std::string& name)
{
    std::string path = relativePath(directories, index);
    return path.empty() ? name : path + '\\' + name;
}

WalkedDirectoryOpener::WalkedDirectoryOpener(const DirectoryHandle& top, const std::vector<WalkedDirectory>& directories)
    : top_(top), directories_(directories)
{
}

WalkedDirectoryOpener::~WalkedDirectoryOpener() = default;

void WalkedDirectoryOpener::close()
{
    chain_.clear();
    current_.close();
}

// Keeps the part of the chain shared with the wanted path and opens the missing levels one by one.
// A directory past the full chain is never reused: current_ is closed first, so it is reopened
// from the deepest held ancestor.
int WalkedDirectoryOpener::open(std::size_t index, const DirectoryHandle*& handle)
{
    current_.close();
    if (index == 0) {
        chain_.clear();
        handle = &top_;
        return top_.isOpen() ? 0 : error::BadHandle;
    }
    // The directories from below the top down to this one.
    std::vector<std::size_t> path;
    for (std::size_t i = index; i != 0; i = directories_[i].parent)
        path.push_back(i);
    std::reverse(path.begin(), path.end());
    // What is held of that path stays; the rest goes.
    std::size_t kept = 0;
    // With chain 1, 2, 5 and path 1, 2, 7, two handles are kept, 5 is closed and only 7 is opened.
    while (kept < chain_.size() && kept < path.size() && chain_[kept].index == path[kept])
        ++kept;
    chain_.resize(kept);
    if (kept == path.size()) {
        // This very directory is held; what was held below it is gone now.
        handle = &chain_.back().handle;
        return 0;
    }
    DirectoryHandle beyond;  // the last one opened past a full chain
    for (std::size_t level = kept; level < path.size(); ++level) {
        const DirectoryHandle& parent = beyond.isOpen() ? beyond : chain_.empty() ? top_ : chain_.back().handle;
        const WalkedDirectory& d = directories_[path[level]];
        std::intptr_t native = DirectoryHandle::kNoHandle;
        // Levels opened before a failure stay in the chain; they are proven ancestors and still
        // form an unbroken path from the top.
        if (const int err = host::reopenWalkedDirectory(parent.native(), d.name, d.identity, native))
            return err;
        DirectoryHandle opened;
        opened.adopt(native);
        // Once the chain is full, each further level replaces beyond, which serves only as the
        // parent of the next one.
        if (chain_.size() < kMostHeld && !beyond.isOpen())
            chain_.push_back({path[level], std::move(opened)});
        else
            beyond = std::move(opened);
    }
    if (beyond.isOpen()) {
        current_ = std::move(beyond);
        handle = &current_;
    } else {
        handle = &chain_.back().handle;
    }
    return 0;
}

void WalkedDirectoryOpener::adopt(std::size_t index, DirectoryHandle handle)
{
    keep(index, std::move(handle));
}

// The chain must remain an unbroken line of descent, so the handle is appended only directly
// behind its parent, after whatever followed that parent is dropped. If the parent is not in the
// chain, or the chain is full, the handle goes to current_.
const DirectoryHandle& WalkedDirectoryOpener::keep(std::size_t index, DirectoryHandle handle)
{
    current_.close();
    const std::size_t parent = directories_[index].parent;
    if (parent == 0) {
        chain_.clear();
    } else {
        const auto at = std::find_if(chain_.begin(), chain_.end(), [parent](const Held& h) { return h.index == parent; });
        if (at == chain_.end()) {
            // Its parent lies past a full chain: held on its own.
            current_ = std::move(handle);
            return current_;
        }
        chain_.erase(at + 1, chain_.end());
    }
    if (chain_.size() < kMostHeld) {
        chain_.push_back({index, std::move(handle)});
        return chain_.back().handle;
    }
    current_ = std::move(handle);
    return current_;
}

}  // namespace platform
