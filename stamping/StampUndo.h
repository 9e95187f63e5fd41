#pragma once
// What one stamping command changed, so that it can be taken back: for each file it stamped,
// which file that was and the time it had before, to the nanosecond. Kept in memory only; the
// record owns every name it needs and a handle of its own on the command's directory, so it
// stays valid wherever the list is by then. StampCommand::takeBack takes it back.

#include "platform/DirectoryHandle.h"
#include "platform/LastWriteTime.h"
#include "platform/SubfolderWalk.h"

#include <cstddef>
#include <string>
#include <vector>

namespace stamping {

class StampUndo {
public:
    StampUndo() = default;
    StampUndo(StampUndo&&) noexcept = default;
    StampUndo& operator=(StampUndo&&) noexcept = default;

    // A stamping command begins in `directory`: what was recorded is forgotten. The record
    // keeps a handle of its own on that very directory. `directories`, for a command over a
    // directory and every one below it: the directories a walk read below it (files not kept);
    // each is found again when the command is taken back by its path from the top and its
    // identity, so a directory replaced since is left alone.
    void begin(const platform::DirectoryHandle& directory, std::vector<platform::WalkedDirectory> directories = {});
    // A file the command stamped, by the name it was reached by in the walk's directory `folder`
    // (0: the listed directory).
    void record(const std::string& name, const platform::StampedFile& stamped, std::size_t folder = 0);

    bool isEmpty() const { return files_.empty(); }
    // How many files the record holds, that is, how many a takeBack would try.
    std::size_t size() const { return files_.size(); }
    // What the record holds in memory, in bytes.
    std::size_t bytes() const;

    struct Entry {
        std::string name;
        platform::StampedFile stamped;
        std::size_t folder;  // index in folders()
    };
    const std::vector<Entry>& entries() const { return files_; }
    const platform::DirectoryHandle& directory() const { return directory_; }
    const std::vector<platform::WalkedDirectory>& folders() const { return directories_; }
    // Keeps the first `count` entries (those a stopped takeBack did not reach); none: the
    // record lets its directory go too.
    void keepFirst(std::size_t count);

private:
    platform::DirectoryHandle directory_;
    std::vector<platform::WalkedDirectory> directories_;  // below directory_; empty for one directory
    std::vector<Entry> files_;
};

}  // namespace stamping
