#include "SubdirectorySearch.h"

#include "FileSystem.h"
#include "Host.h"
#include "HostPath.h"
#include "PathForm.h"

#include <unordered_map>
#include <vector>

namespace platform {

namespace {

SubdirectorySearch::ReadObserver& readObserver()
{
    static SubdirectorySearch::ReadObserver observer;
    return observer;
}

bool isDotOrDotDot(const std::string& n)
{
    return n == "." || n == "..";
}

}  // namespace

int noMoreFilesError()
{
    return error::NoMoreFiles;
}

// Exists only while a search is open. A streaming search draws on reader; a Whole one draws on
// entries and has closed its reader by the time first returns.
struct SubdirectorySearch::State {
    host::DirectoryReader reader;
    std::vector<DirEntry> entries;  // Whole: what is still to be given, in directory order
    std::size_t nextEntry = 0;
    bool whole = false;
};

SubdirectorySearch::SubdirectorySearch() = default;
SubdirectorySearch::~SubdirectorySearch() = default;

void SubdirectorySearch::setReadObserver(ReadObserver observer)
{
    readObserver() = std::move(observer);
}

void SubdirectorySearch::close()
{
    state_.reset();
}

int SubdirectorySearch::openPattern(const std::string& pattern, PathForm& directory, HostPath& host)
{
    close();
    const std::size_t cut = pattern.rfind('\\');
    const std::string mask = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
    if (mask != "*.*" && mask != "*")
        return error::InvalidArgument;
    directory = PathForm(cut == std::string::npos ? std::string(".") : pattern.substr(0, cut + 1));

    DirectoryHandle handle;
    if (const int err = FileSystem::instance().openDirectory(directory, handle, host, NameMatch::ByRule,
                                                             DirectoryHandle::Use::Read))
        return err;
    auto state = std::make_unique<State>();
    if (const int err = state->reader.open(handle.release()))
        return err;
    if (readObserver())
        readObserver()(host.bytes());
    state_ = std::move(state);
    return 0;
}

int SubdirectorySearch::open(const std::string& pattern)
{
    PathForm directory;
    HostPath host;
    return openPattern(pattern, directory, host);
}

int SubdirectorySearch::next(DirEntry& entry, std::size_t& budget)
{
    if (!state_)
        return noMoreFilesError();
    if (state_->whole)
        return next(entry);
    return state_->reader.next(entry.name, entry.attributes, budget);
}

int SubdirectorySearch::first(const std::string& pattern, DirEntry& entry, Reading reading)
{
    PathForm directory;
    HostPath host;
    int err = openPattern(pattern, directory, host);
    if (err)
        return err;
    FileSystem& fs = FileSystem::instance();

    if (reading == Reading::Whole) {
        state_->whole = true;
        std::vector<DirEntry>& entries = state_->entries;
        // Every twin is given; of names equal but for the case of a..z, the path rule resolves to
        // the first by bytes, and only that one is remembered.
        std::unordered_map<std::string, std::string> ruleTwin;
        DirEntry e;
        while ((err = state_->reader.next(e.name, e.attributes)) == 0) {
            if (!isDotOrDotDot(e.name)) {
                auto [it, inserted] = ruleTwin.emplace(upperAscii(e.name), e.name);
                if (!inserted && e.name < it->second)
                    it->second = e.name;
            }
            entries.push_back(std::move(e));
        }
        if (err != error::NoMoreFiles) {
            close();
            return err;
        }
        std::vector<std::string> names;
        names.reserve(ruleTwin.size());
        for (const DirEntry& d : entries)
            if (!isDotOrDotDot(d.name) && ruleTwin[upperAscii(d.name)] == d.name)
                names.push_back(d.name);
        fs.rememberSubdirectories(directory, host, names);
        state_->reader.close();
    }
    err = next(entry);
    if (err != 0) {
        close();
        return err == noMoreFilesError() ? error::NotFound : err;
    }
    return 0;
}

int SubdirectorySearch::first(const DirectoryHandle& parent, const HostPath& parentHost, const std::string& name,
                              DirEntry& entry)
{
    close();
    DirectoryHandle handle;
    if (const int err = parent.openSubdirectory(parentHost.bytes(), name, handle, DirectoryHandle::Use::Read))
        return err;
    auto state = std::make_unique<State>();
    if (const int err = state->reader.open(handle.release()))
        return err;
    if (readObserver())
        readObserver()(joinHost(parentHost.bytes(), name));
    state_ = std::move(state);
    const int err = next(entry);
    if (err != 0) {
        close();
        return err == noMoreFilesError() ? error::NotFound : err;
    }
    return 0;
}

int SubdirectorySearch::next(DirEntry& entry)
{
    if (!state_)
        return noMoreFilesError();
    if (state_->whole) {
        if (state_->nextEntry >= state_->entries.size())
            return noMoreFilesError();
        // Moved out, as each entry is given once and nextEntry never goes back.
        entry = std::move(state_->entries[state_->nextEntry++]);
        return 0;
    }
    return state_->reader.next(entry.name, entry.attributes);
}

}  // namespace platform
