#pragma once
// An open handle on a directory, so that names are reached relative to the very directory that
// was listed, even when it is renamed or replaced behind our back.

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

    // What a directory is opened for.
    enum class Use {
        Enter,  // entering and names relative to it; one that may be entered but not read is held
                // all the same, and its listing then fails with EACCES
        Read,   // reading its entries
    };
    // Opens the process's current directory, for entering. 0 or an errno code.
    int openCurrent();
    // Opens a host directory. 0 or an errno code.
    int open(const std::string& hostPath, Use use = Use::Enter);
    // Makes the directory the process's current directory. 0 or an errno code.
    int enter() const;
    // Hands the descriptor over to the caller, who closes it; the handle is closed afterwards.
    int release();
    bool isOpen() const { return fd_ >= 0; }
    void close();
    // A second handle on the very same directory, which stays valid when this one is closed.
    // 0 or an errno code (EBADF when this one is not open); `copy` is left closed on failure.
    int duplicate(DirectoryHandle& copy) const;
    // The host's descriptor, for the platform's own use.
    int native() const { return fd_; }

    // The names of the visible regular files in the directory (links followed), in the order the
    // directory gives them: no hidden names, no FIFOs, sockets, devices or dangling links, and
    // no name holding a backslash. 0 or an errno code.
    int listFiles(std::vector<std::string>& names) const;

private:
    int fd_ = -1;
};

}  // namespace platform
