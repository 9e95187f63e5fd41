#pragma once
// An open handle on a directory, so that names are reached relative to the very directory that
// was listed, even when it is renamed or replaced behind our back.

#include "FileTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class DirectoryHandle {
public:
    DirectoryHandle() = default;
    ~DirectoryHandle();
    DirectoryHandle(DirectoryHandle&& other) noexcept;
    DirectoryHandle& operator=(DirectoryHandle&& other) noexcept;
    DirectoryHandle(const DirectoryHandle&) = delete;
    DirectoryHandle& operator=(const DirectoryHandle&) = delete;

    using Use = DirectoryUse;
    // Opens the process's current directory, for entering. 0 or an error code.
    int openCurrent();
    // Opens a host directory. 0 or an error code.
    int open(const std::string& hostPath, Use use = Use::Enter);
    // Opens the subdirectory `name`, exactly as spelt, of this open directory, whose host path is
    // `ownHostPath`: no path form is resolved. 0 or an error code (BadHandle when this one is not open).
    int openSubdirectory(const std::string& ownHostPath, const std::string& name, DirectoryHandle& child,
                         Use use = Use::Enter) const;
    // Makes the directory the process's current directory, wherever it is now. 0 or an error code
    // (Stale where the host cannot tell a path that reaches it any more).
    int enter() const;
    // Hands the host's handle over to the caller, who closes it; this one is closed afterwards.
    std::intptr_t release();
    // Takes over a host's handle (the platform's own calls opened it); the one held is closed.
    void adopt(std::intptr_t handle);
    bool isOpen() const { return handle_ != kNoHandle; }
    void close();
    // A second handle on the very same directory, which stays valid when this one is closed.
    // 0 or an error code (BadHandle when this one is not open); `copy` is left closed on failure.
    int duplicate(DirectoryHandle& copy) const;
    // The host's handle (a descriptor on POSIX, a HANDLE on Windows), for the platform's own use.
    std::intptr_t native() const { return handle_; }
    // True when both handles hold the very same directory (device and inode, or volume and file
    // index), whatever names reach them now; false when either is closed or cannot be looked at.
    bool isSameDirectory(const DirectoryHandle& other) const;
    // Which directory this is (device and inode, or volume and file index), whatever names reach
    // it now. 0 or an error code (BadHandle when closed).
    int identity(DirectoryIdentity& identity) const;
    // False where the directory's volume gives no notices of changes made elsewhere (network and
    // FUSE volumes: only reading it again shows them); false when closed.
    bool givesChangeNotices() const;

    // The names of the visible regular files in the directory (links followed), in the order the
    // directory gives them: no hidden names, no FIFOs, sockets, devices or dangling links, and
    // no name holding a backslash. 0 or an error code. `identities`, when given, gains each
    // name's identity beside it (the same index).
    int listFiles(std::vector<std::string>& names, std::vector<FileIdentity>* identities = nullptr) const;
    // The same names handed to `sink` one by one, each with its identity, so no name needs a
    // string of its own on the way. 0 or an error code; on an error the sink may hold a part.
    int listFiles(ListedFileSink& sink) const;

    static constexpr std::intptr_t kNoHandle = platform::kNoHandle;

private:
    std::intptr_t handle_ = kNoHandle;
};

}  // namespace platform
