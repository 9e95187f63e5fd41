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

    // Opens the file `name` in `directory` for reading, by the stamp's own look: the name is taken
    // as a path-only handle, a link followed by the stamp's rules (never another user's link in a
    // shared directory), and what it reaches judged before anything is read: only a regular file
    // that a stamp would not refuse as read-only (no write bit), whatever the caller's privileges,
    // and with a known `listed` only the very object the list showed at that name. Then exactly
    // that object is opened, through its handle, never by the name again. 0 or an error code:
    // AccessDenied for a read-only file, IsDirectory, InvalidArgument for another kind of entry or
    // an invalid name, Stale where the name is no longer the entry listed, StrangersLink,
    // Unreadable where the host cannot open the looked-at object itself (no /proc), BadHandle
    // without an open directory, else the system's code.
    int open(const DirectoryHandle& directory, const std::string& name, const FileIdentity& listed);
    int open(const DirectoryHandle& directory, const std::string& name) { return open(directory, name, {}); }
    bool isOpen() const { return handle_ != kNoHandle; }
    // Closes the file; an access time the reading moved (some FUSE drivers ignore O_NOATIME) is
    // given back the time the look saw.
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
