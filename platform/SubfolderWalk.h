#pragma once
// The files of a directory and of every directory below it, each directory's files as the file
// list would show them there. A walk reads them once: it enters no hidden directory, follows no
// link to a directory and crosses into no other mounted volume, and opens each directory relative
// to its parent. A reopener opens them again in the same order, each relative to its parent and
// only where it is still the very directory the walk read.

#include "DirectoryHandle.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One directory a walk reached.
struct WalkedDirectory {
    std::size_t parent = 0;          // its parent's index in the walk; the top (index 0) names itself
    std::string name;                // its name in the parent; empty for the top
    DirectoryIdentity identity;
    std::vector<std::string> files;  // what the file list would show there, in the directory's order
    std::vector<FileIdentity> identities;  // beside each file (the same index), what it was when read
    int error = 0;                   // nonzero: it could not be opened or read; nothing of it is listed
};

class SubfolderWalk {
public:
    // Reads `top` and, depth first, every subdirectory below it that the rules allow; a
    // directory comes before those below it, each after its parent. A directory that cannot be
    // opened or read is kept with its error and the rest goes on. `keepGoing` is asked before
    // each directory with the number of files found so far; false stops the walk there. The
    // result is 0, or the error of the top itself (BadHandle when it is not open).
    int read(const DirectoryHandle& top, const std::function<bool(std::size_t filesSoFar)>& keepGoing = {});
    // False when `keepGoing` stopped the last read.
    bool complete() const { return complete_; }

    const std::vector<WalkedDirectory>& directories() const { return directories_; }
    std::size_t fileCount() const { return files_; }
    // How many directories hold at least one file.
    std::size_t directoriesWithFiles() const;
    // The directories that could not be read, by index.
    std::vector<std::size_t> unreadable() const;

    // The path of a walked directory below the top, its names joined by '\' as in the path form;
    // empty for the top.
    static std::string relativePath(const std::vector<WalkedDirectory>& directories, std::size_t index);
    // A file's path below the top: "name" in the top, "A\B\name" below it.
    static std::string relativeFilePath(const std::vector<WalkedDirectory>& directories, std::size_t index,
                                        const std::string& name);

private:
    std::vector<WalkedDirectory> directories_;
    std::size_t files_ = 0;
    bool complete_ = true;
};

// Opens the directories of a walk again, in the walk's order, for names relative to them. Each
// one is opened relative to its parent's handle without following a link and proven to be the
// directory the walk read (device and inode); a handle is held only while the directories below
// it still need it, so open handles stay few however wide or deep the tree.
class WalkedDirectoryOpener {
public:
    // `top` is the walk's top directory (its handle is used, not taken over); `directories` the
    // walk's directories, at least the top, and must outlive the opener.
    WalkedDirectoryOpener(const DirectoryHandle& top, const std::vector<WalkedDirectory>& directories);
    ~WalkedDirectoryOpener();
    WalkedDirectoryOpener(const WalkedDirectoryOpener&) = delete;
    WalkedDirectoryOpener& operator=(const WalkedDirectoryOpener&) = delete;

    // Opens the directory at `index`, in any order (the walk's is the cheapest). 0 and `handle`
    // set, valid until the next call; Stale when it, or a directory above it, is no longer the
    // one the walk read; else an error code (NotFound, NotDirectory for a link put in its place).
    // The handles of directories that are no ancestor of this one are closed first.
    int open(std::size_t index, const DirectoryHandle*& handle);
    // Takes over a handle opened elsewhere on the directory at `index`, whose parent is the last
    // directory opened, as if open had opened it (the walk reads through it).
    void adopt(std::size_t index, DirectoryHandle handle);
    // Closes every handle of its own.
    void close();

    // How many handles of its own the opener holds at most at one time.
    static constexpr std::size_t kMostHeld = 64;
    std::size_t held() const { return chain_.size() + (current_.isOpen() ? 1 : 0); }

private:
    struct Held {
        std::size_t index;
        DirectoryHandle handle;
    };
    // Puts the handle of the directory at `index` in place as the last one opened.
    const DirectoryHandle& keep(std::size_t index, DirectoryHandle handle);

    const DirectoryHandle& top_;
    const std::vector<WalkedDirectory>& directories_;
    std::vector<Held> chain_;   // open directories from below the top down to the last one opened
    DirectoryHandle current_;   // the last one opened, where the chain is full
};

}  // namespace platform
