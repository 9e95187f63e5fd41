#pragma once
// The entries of a directory read through a handle on it, record by record from the first, in
// the order the system gives ("." and ".." included where the volume has them).

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::win32 {

class DirectoryRecords {
public:
    // The handle stays the caller's and must outlive the reading.
    explicit DirectoryRecords(HANDLE directory) : directory_(directory) {}

    // The next entry: 0, error::NoMoreFiles at the end, or an error code.
    int next(std::string& name, DWORD& attributes);
    // The same, with the entry's file index.
    int next(std::string& name, DWORD& attributes, std::uint64_t& index);

private:
    HANDLE directory_;
    // Aligned for the records the system writes into it.
    std::vector<std::uint64_t> buffer_ = std::vector<std::uint64_t>(64 * 1024 / sizeof(std::uint64_t));
    std::size_t offset_ = 0;
    bool filled_ = false;
    bool restart_ = true;  // the first query reads from the start, whatever the handle read before
};

}  // namespace platform::win32
