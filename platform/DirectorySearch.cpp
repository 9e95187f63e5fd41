/*
 * Walks one directory through a host reader, filtering names by a mask. A search starts with
 * first, which splits the pattern, opens the reader and fetches the first match through next;
 * later calls to next continue from there. The state exists only while a search is open, so next
 * without one reports the end.
 */
#include "DirectorySearch.h"

#include "FileSystem.h"
#include "Host.h"

namespace platform {

int noMoreFilesError()
{
    return error::NoMoreFiles;
}

struct DirectorySearch::State {
    host::DirectoryReader reader{host::DirectoryReader::Entries::All};
    std::string mask;
};

DirectorySearch::DirectorySearch() = default;
DirectorySearch::~DirectorySearch() = default;

void DirectorySearch::close()
{
    state_.reset();
}

int DirectorySearch::first(const std::string& pattern, DirEntry& entry)
{
    close();
    // "C:\A\*.*" splits into "C:\A\" and "*.*"; the mask is then emptied, which matches every
    // name.
    const std::size_t cut = pattern.rfind('\\');
    const std::string directory = cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
    std::string mask = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
    if (mask == "*.*" || mask == "*")
        mask.clear();
    std::string host;
    if (const int err = FileSystem::instance().resolveDirectory(directory.empty() ? "." : directory, host))
        return err;
    auto state = std::make_unique<State>();
    if (const int err = state->reader.open(host))
        return err;
    state_ = std::move(state);
    state_->mask = std::move(mask);
    const int err = next(entry);
    if (err != 0) {
        close();
        // An end before the first match means nothing was found, so it gets its own code.
        return err == noMoreFilesError() ? error::NotFound : err;
    }
    return 0;
}

int DirectorySearch::next(DirEntry& entry)
{
    if (!state_)
        return noMoreFilesError();
    std::string name;
    std::uint32_t attributes = 0;
    for (;;) {
        if (const int err = state_->reader.next(name, attributes))
            return err;
        // Other masks are compared as whole names, case included; wildcards inside them are not
        // expanded.
        if (!state_->mask.empty() && name != state_->mask)
            continue;
        entry.name = std::move(name);
        entry.attributes = attributes;
        return 0;
    }
}

}  // namespace platform
