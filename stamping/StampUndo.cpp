#include "StampUndo.h"

#include <algorithm>

namespace stamping {

namespace {

// The entry a plain file's name was when stamped: the file itself.
platform::FileIdentity plainEntry(std::uint64_t device, std::uint64_t inode)
{
    return {device, inode, 0, 0, false, true, 0};
}

// Every field of a stamp's record is kept in the compact entries; one added to StampedFile must be
// added here too (record and at).
static_assert(sizeof(platform::StampedFile) == 184, "StampedFile changed: keep its new fields in StampUndo");

}  // namespace

void StampUndo::begin(const platform::DirectoryHandle& directory, std::vector<platform::WalkedDirectory> directories)
{
    files_.clear();
    names_.clear();
    ownStamped_.clear();
    extras_.clear();
    handles_.clear();
    directories_ = std::move(directories);
    for (platform::WalkedDirectory& d : directories_) {
        d.files = {};
        d.identities = {};
    }
    // Should no second handle be had, each file is reported as not reset when taken back.
    directory_.close();
    directory.duplicate(directory_);
}

void StampUndo::record(std::string_view name, const platform::StampedFile& stamped, std::size_t folder)
{
    if (files_.empty()) {
        device_ = stamped.device;
        stamped_ = stamped.stamped;
    }
    const std::size_t index = files_.size();
    Compact c{};
    c.inode = stamped.inode;
    c.previousSeconds = stamped.previous.seconds;
    c.previousNs = stamped.previous.nanoseconds;
    c.name = static_cast<std::uint32_t>(names_.size());
    c.folder = static_cast<std::uint32_t>(folder);
    names_.append(name);
    names_.push_back('\0');
    if (stamped.hasBirth) {
        c.flags |= Birth;
        c.aux = stamped.born.seconds;
        c.birthNs = stamped.born.nanoseconds;
    } else if (stamped.handle.size != 0) {
        c.flags |= Handle;
        c.aux = static_cast<std::int64_t>(handles_.size());
        handles_.push_back(stamped.handle);
    } else {
        c.aux = stamped.size;
    }
    if (stamped.directory)
        c.flags |= Folder;
    if (stamped.stamped != stamped_) {
        c.flags |= OwnStamped;
        ownStamped_.push_back({stamped.stamped.seconds, stamped.stamped.nanoseconds, static_cast<std::uint32_t>(index)});
    }
    if (stamped.device != device_ || stamped.entry != plainEntry(stamped.device, stamped.inode)) {
        c.flags |= Extra;
        extras_.push_back({stamped.device, stamped.entry, index});
    }
    files_.push_back(c);
}

template <class T>
const T& StampUndo::find(const std::vector<T>& table, std::size_t index)
{
    return *std::lower_bound(table.begin(), table.end(), index,
                             [](const T& e, std::size_t i) { return static_cast<std::size_t>(e.index) < i; });
}

StampUndo::Entry StampUndo::at(std::size_t index) const
{
    const Compact& c = files_[index];
    platform::StampedFile s;
    s.device = device_;
    s.inode = c.inode;
    s.previous = {c.previousSeconds, c.previousNs};
    s.stamped = stamped_;
    s.directory = (c.flags & Folder) != 0;
    if (c.flags & Birth) {
        s.hasBirth = true;
        s.born = {c.aux, c.birthNs};
    } else if (c.flags & Handle) {
        s.handle = handles_[static_cast<std::size_t>(c.aux)];
    } else {
        s.size = c.aux;
    }
    if (c.flags & OwnStamped) {
        const OwnTime& own = find(ownStamped_, index);
        s.stamped = {own.seconds, own.nanoseconds};
    }
    if (c.flags & Extra) {
        const ExtraIdentity& extra = find(extras_, index);
        s.device = extra.device;
        s.entry = extra.entry;
    } else {
        s.entry = plainEntry(s.device, s.inode);
    }
    return {std::string_view(names_.data() + c.name), s, c.folder};
}

void StampUndo::finish()
{
    files_.shrink_to_fit();
    names_.shrink_to_fit();
    ownStamped_.shrink_to_fit();
    extras_.shrink_to_fit();
    handles_.shrink_to_fit();
}

std::size_t StampUndo::bytes() const
{
    std::size_t bytes = sizeof(*this) + files_.capacity() * sizeof(Compact) + names_.capacity() +
                        ownStamped_.capacity() * sizeof(OwnTime) + extras_.capacity() * sizeof(ExtraIdentity) +
                        handles_.capacity() * sizeof(platform::FileHandleId);
    for (const platform::WalkedDirectory& d : directories_)
        bytes += sizeof(d) + d.name.capacity();
    return bytes;
}

void StampUndo::keepFirst(std::size_t count)
{
    if (count < files_.size()) {
        names_.resize(files_[count].name);
        files_.resize(count);
        const auto from = [count](const auto& table) {
            return std::find_if(table.begin(), table.end(), [count](const auto& e) { return e.index >= count; });
        };
        ownStamped_.erase(from(ownStamped_), ownStamped_.end());
        extras_.erase(from(extras_), extras_.end());
    }
    if (files_.empty()) {
        files_.shrink_to_fit();
        names_.shrink_to_fit();
        directory_.close();
        directories_.clear();
    }
}

void StampUndo::keepOnly(const std::vector<std::size_t>& indexes)
{
    // Recorded afresh in a record of their own on the same directory.
    StampUndo kept;
    kept.directory_ = std::move(directory_);
    kept.directories_ = std::move(directories_);
    for (const std::size_t i : indexes) {
        const Entry e = at(i);
        kept.record(e.name, e.stamped, e.folder);
    }
    *this = std::move(kept);
    keepFirst(files_.size());
}

}  // namespace stamping
