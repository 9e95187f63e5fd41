#pragma once
// A listed file opened for reading only, relative to the held directory, for the few commands
// that need a file's content (the capture date of a photo). The file is never written.

#include "DirectoryHandle.h"
#include "LastWriteTime.h"

#include <cstdint>
#include <string>

namespace platform {

class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ~ReadOnlyFile();
    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Opens the file `name` in `directory` for reading. The name is looked at first without
    // following a link; a link (which the list shows when it leads to a regular file) is followed
    // to its target. Only a regular file is opened, and only the very file the look saw: a
    // directory, FIFO, socket or device is never opened, also when one is swapped in after the
    // look; nor is a read-only file (no write bit), which a stamp would refuse, whatever the
    // caller's privileges. 0 or an error code: AccessDenied for a read-only file, IsDirectory,
    // InvalidArgument for another kind of entry or an
    // invalid name, Stale when the name was replaced between the look and a second open by name
    // (where the host cannot open the looked-at file itself), BadHandle without an open
    // directory, else the system's code.
    int open(const DirectoryHandle& directory, const std::string& name);
    bool isOpen() const { return handle_ != kNoHandle; }
    void close();

    // Reads up to `count` bytes from `offset` into `bytes` (fewer at the end of the file).
    // 0 or an error code.
    int read(std::uint64_t offset, std::size_t count, std::string& bytes) const;

    // What the look before the first read saw: size, the file's identity, its access time (which
    // reading may move, so a later stamp can put it back) and its modification time.
    std::uint64_t size() const { return size_; }
    std::uint64_t device() const { return device_; }
    std::uint64_t inode() const { return inode_; }
    const FileTime& accessTime() const { return accessed_; }
    const FileTime& modificationTime() const { return modified_; }

private:
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle;
    std::uint64_t size_ = 0;
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
    FileTime accessed_;
    FileTime modified_;
    // Where the host moves the access time in spite of being asked not to (Wine), closing puts
    // back the one the look saw.
    bool putsBackAccessTime_ = false;
};

}  // namespace platform
