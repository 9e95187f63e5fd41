#pragma once
// A search over the entries of one directory, "." and ".." included, each with its attributes.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Error code of a search that has no more entries.
int noMoreFilesError();

struct DirEntry {
    std::string name;          // the name as the disk stores it
    std::uint32_t attributes;  // attr:: bits
};

class DirectorySearch {
public:
    DirectorySearch();
    ~DirectorySearch();
    DirectorySearch(const DirectorySearch&) = delete;
    DirectorySearch& operator=(const DirectorySearch&) = delete;

    // Starts a search on a pattern: a directory in path form followed by a mask ("C:\A\*.*").
    // "*.*" and "*" match every name. Fills the first entry; 0 or an error code.
    int first(const std::string& pattern, DirEntry& entry);
    // The next entry; 0, noMoreFilesError() at the end, or an error code.
    int next(DirEntry& entry);
    void close();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
