#pragma once
// A search over the subdirectories of one directory ("." and ".." included), cheaper than a full
// directory search: the directory is reached through the directories remembered from earlier
// scans, and entries that the directory itself reports as no directory cost no status call.

#include "DirectoryHandle.h"
#include "HostPath.h"
#include "PathForm.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// Error code of a search that has no more entries.
int noMoreFilesError();

struct DirEntry {
    std::string name;          // the name as the disk stores it
    std::uint32_t attributes;  // attr:: bits
};

class SubdirectorySearch {
public:
    // How much of the directory a search reads before it gives its first entry.
    enum class Reading {
        // Entry by entry, so that a search stopped early reads no further. Case twins all appear.
        Streaming,
        // The whole directory first, every case twin included; what was found is remembered for
        // later resolutions, of case twins the one the path rule resolves to.
        Whole,
    };

    SubdirectorySearch();
    ~SubdirectorySearch();
    SubdirectorySearch(const SubdirectorySearch&) = delete;
    SubdirectorySearch& operator=(const SubdirectorySearch&) = delete;

    // Starts a search on a directory in path form followed by "*.*" or "*" ("C:\A\*.*"). Fills the
    // first entry; 0 or an error code. Entries carry Directory and what else the host tells without
    // a status call for every entry: on POSIX Hidden for names beginning with a dot, on Windows the
    // system's own Hidden, System, Archive and ReadOnly bits.
    int first(const std::string& pattern, DirEntry& entry, Reading reading);
    // Starts a streaming search on the subdirectory `name`, exactly as spelt, of an open directory
    // whose host path is `parentHost`, reached through that handle: no path form is resolved.
    int first(const DirectoryHandle& parent, const HostPath& parentHost, const std::string& name, DirEntry& entry);
    // The next subdirectory; 0, noMoreFilesError() at the end, or an error code.
    int next(DirEntry& entry);
    // Opens a streaming search as first() does, giving no entry yet. 0 or an error code.
    int open(const std::string& pattern);
    // The next subdirectory of a streaming search, looking at no more than `budget` entries (it
    // learns how many are left): error::TryAgain when they ran out first, the search going on
    // where it stopped at the next call. A directory of a million files is so read in slices.
    int next(DirEntry& entry, std::size_t& budget);
    void close();

    // Called with the host directory each time a search opens one; tests watch what is read.
    using ReadObserver = std::function<void(const std::string& hostDirectory)>;
    static void setReadObserver(ReadObserver observer);

private:
    // Opens the directory of a pattern for reading; `directory` and `host` learn which it is.
    int openPattern(const std::string& pattern, PathForm& directory, HostPath& host);

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
