#pragma once
// What one stamping command changed, so that it can be taken back: for each file it stamped,
// which file that was and the time it had before, to the nanosecond. Kept in memory only; the
// record owns every name it needs (in one block of its own) and a handle of its own on the
// command's directory, so it stays valid wherever the list is by then. StampCommand::takeBack
// takes it back.
//
// A plain file costs one 48-byte entry beside its name: what all files of a command share (the
// volume, the stamped time) is kept once, and only what differs goes into side tables: a time
// of its own (a shift, a capture date, a volume that rounds), a link's own entry, another
// volume, the file handle of a volume without birth times.

#include "platform/DirectoryHandle.h"
#include "platform/LastWriteTime.h"
#include "platform/SubfolderWalk.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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
    void record(std::string_view name, const platform::StampedFile& stamped, std::size_t folder = 0);

    // The command is done: the record lets go of the room it does not need.
    void finish();

    bool isEmpty() const { return files_.empty(); }
    // How many files the record holds, that is, how many a takeBack would try.
    std::size_t size() const { return files_.size(); }
    // What the record holds in memory, in bytes, and of them its names.
    std::size_t bytes() const;
    std::size_t nameBytes() const { return names_.capacity(); }

    // One file of the record as it was recorded.
    struct Entry {
        std::string_view name;  // valid as long as the record is unchanged
        platform::StampedFile stamped;
        std::size_t folder;  // index in folders()
    };
    Entry at(std::size_t index) const;
    const platform::DirectoryHandle& directory() const { return directory_; }
    const std::vector<platform::WalkedDirectory>& folders() const { return directories_; }
    // Keeps the first `count` entries (those a stopped takeBack did not reach); none: the
    // record lets its directory go too.
    void keepFirst(std::size_t count);
    // Keeps these entries only, by index in increasing order.
    void keepOnly(const std::vector<std::size_t>& indexes);

    // The size of one entry, for the benchmark's figures.
    static constexpr std::size_t kEntryBytes = 48;

private:
    enum Flags : std::uint8_t {
        Birth = 1,       // aux: birth seconds, birthNs its nanoseconds
        Handle = 2,      // aux: index in handles_
        OwnStamped = 4,  // its stamped time in ownStamped_
        Extra = 8,       // its device or link entry in extras_
        Folder = 16,     // a directory was stamped (its folder's time)
    };
    struct Compact {
        std::uint64_t inode;
        std::int64_t previousSeconds;
        std::int64_t aux;  // see Flags; the size where neither birth time nor handle is had
        std::int32_t previousNs;
        std::int32_t birthNs;
        std::uint32_t name;    // offset in names_, the name ends with a NUL
        std::uint32_t folder;
        std::uint8_t flags;
    };
    static_assert(sizeof(Compact) <= kEntryBytes);
    struct OwnTime {
        std::int64_t seconds;
        std::int32_t nanoseconds;
        std::uint32_t index;
    };
    struct ExtraIdentity {
        std::uint64_t device;       // of the file reached
        platform::FileIdentity entry;  // the name's entry as stamped
        std::size_t index;
    };
    template <class T>
    static const T& find(const std::vector<T>& table, std::size_t index);

    platform::DirectoryHandle directory_;
    std::vector<platform::WalkedDirectory> directories_;  // below directory_; empty for one directory
    std::vector<Compact> files_;
    std::string names_;
    std::uint64_t device_ = 0;         // of the first file recorded
    platform::FileTime stamped_;       // the first file's stamped time
    std::vector<OwnTime> ownStamped_;  // by index, increasing
    std::vector<ExtraIdentity> extras_;
    std::vector<platform::FileHandleId> handles_;
};

}  // namespace stamping
