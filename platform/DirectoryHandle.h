#pragma once
// An open handle on a directory, so that names are reached relative to the very directory that
// was listed, even when it is renamed or replaced behind our back.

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

    // Opens the process's current directory. 0 or an error code.
    int openCurrent();
    bool isOpen() const { return handle_ != kNoHandle; }
    void close();
    // The host's handle (a descriptor on POSIX, a HANDLE on Windows), for the platform's own use.
    std::intptr_t native() const { return handle_; }

    // The names of the visible regular files in the directory (links followed), in the order the
    // directory gives them: no hidden names, no FIFOs, sockets, devices or dangling links, and
    // no name holding a backslash. 0 or an error code.
    int listFiles(std::vector<std::string>& names) const;

private:
    // Neither a valid descriptor nor a valid HANDLE.
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle;
};

}  // namespace platform
