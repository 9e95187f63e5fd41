#pragma once
// A directory's entries straight from its descriptor, as getdents64 gives them: a stream made by
// fdopendir would cost two more system calls per directory, and the tree and the subfolder walk
// open tens of thousands of them.

#include <cerrno>
#include <cstddef>
#include <dirent.h>
#include <memory>
#include <sys/types.h>
#include <unistd.h>

namespace platform::host {

// getdents64 fills the buffer with records laid out as struct dirent is on this system.
static_assert(sizeof(ino_t) == 8 && sizeof(off_t) == 8 && offsetof(dirent, d_reclen) == 16 &&
              offsetof(dirent, d_type) == 18 && offsetof(dirent, d_name) == 19);

// Reads through a descriptor it does not own, from where the descriptor stands.
class DirentStream {
public:
    explicit DirentStream(int fd) : fd_(fd) {}

    int fd() const { return fd_; }

    // The next entry, "." and ".." among them; nullptr at the end (errno 0) or on a failure
    // (errno set).
    const dirent* next()
    {
        if (position_ >= filled_) {
            const ssize_t n = ::getdents64(fd_, buffer_.get(), kBufferSize);
            if (n <= 0) {
                if (n == 0)
                    errno = 0;
                return nullptr;
            }
            filled_ = static_cast<std::size_t>(n);
            position_ = 0;
        }
        const auto* e = reinterpret_cast<const dirent*>(buffer_.get() + position_);
        position_ += e->d_reclen;
        return e;
    }

private:
    static constexpr std::size_t kBufferSize = 32 * 1024;
    int fd_;
    // Not cleared first: getdents64 writes what is read, and a probe reads tens of thousands.
    std::unique_ptr<char[]> buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
};

}  // namespace platform::host
