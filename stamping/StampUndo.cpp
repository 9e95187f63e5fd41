#include "StampUndo.h"

namespace stamping {

void StampUndo::begin(const platform::DirectoryHandle& directory, std::vector<platform::WalkedDirectory> directories)
{
    files_.clear();
    directories_ = std::move(directories);
    for (platform::WalkedDirectory& d : directories_) {
        d.files = {};
        d.identities = {};
    }
    // Should no second handle be had, each file is reported as not reset when taken back.
    directory_.close();
    directory.duplicate(directory_);
}

void StampUndo::record(const std::string& name, const platform::StampedFile& stamped, std::size_t folder)
{
    files_.push_back({name, stamped, folder});
}

std::size_t StampUndo::bytes() const
{
    std::size_t bytes = sizeof(*this) + files_.capacity() * sizeof(Entry);
    for (const Entry& e : files_) {
        // A short name lies inside the string itself; a longer one on the heap.
        const char* at = e.name.data();
        const bool inside = at >= reinterpret_cast<const char*>(&e.name) && at < reinterpret_cast<const char*>(&e.name + 1);
        if (!inside)
            bytes += e.name.capacity() + 1;
    }
    for (const platform::WalkedDirectory& d : directories_)
        bytes += sizeof(d) + d.name.capacity();
    return bytes;
}

void StampUndo::keepFirst(std::size_t count)
{
    files_.resize(count);
    if (files_.empty()) {
        files_.shrink_to_fit();
        directory_.close();
        directories_.clear();
    }
}

}  // namespace stamping
