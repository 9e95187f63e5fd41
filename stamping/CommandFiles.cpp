#include "CommandFiles.h"

#include <algorithm>

namespace stamping {

std::string CommandFiles::shownName(const CommandFile& file) const
{
    const std::string folder = folderPath(file.folder);
    return folder.empty() ? file.name : folder + '\\' + file.name;
}

bool CommandFiles::eachFileOnce() const
{
    // The file each name reaches, by device and inode; a key met twice is a file reached twice
    // (or, rarely, two keys alike: then too one thread keeps the order).
    std::vector<std::uint64_t> keys;
    keys.reserve(count());
    bool known = true;
    forEachIdentity([&](const platform::FileIdentity& id) {
        known = known && id.known;
        const std::uint64_t device = id.isLink ? id.targetDevice : id.device;
        const std::uint64_t inode = id.isLink ? id.targetInode : id.inode;
        keys.push_back(inode * 0x9E3779B97F4A7C15ull ^ device);
    });
    if (!known || keys.size() != count())
        return false;
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
}

// ---- NamedFiles

class NamedFiles::NamedCursor final : public CommandFiles::Cursor {
public:
    NamedCursor(const NamedFiles& files, std::size_t first) : files_(files), next_(first) {}
    CommandFile next() override
    {
        const std::size_t i = next_++;
        name_.assign(files_.name(i));
        return {&files_.directory_, name_, files_.identities_[i], 0, i};
    }

private:
    const NamedFiles& files_;
    std::size_t next_;
    std::string name_;
};

void NamedFiles::reserve(std::size_t count)
{
    starts_.reserve(count);
    identities_.reserve(count);
}

void NamedFiles::add(std::string_view name, const platform::FileIdentity& listed)
{
    starts_.push_back(names_.size());
    names_.append(name);
    identities_.push_back(listed);
}

std::string_view NamedFiles::name(std::size_t index) const
{
    const std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] : names_.size();
    return std::string_view(names_).substr(starts_[index], end - starts_[index]);
}

void NamedFiles::forEachIdentity(const std::function<void(const platform::FileIdentity&)>& each) const
{
    for (const platform::FileIdentity& id : identities_)
        each(id);
}

std::unique_ptr<CommandFiles::Cursor> NamedFiles::from(std::size_t first) const
{
    return std::make_unique<NamedCursor>(*this, first);
}

// ---- WalkedFiles

class WalkedFiles::WalkedCursor final : public CommandFiles::Cursor {
public:
    WalkedCursor(const WalkedFiles& files, std::size_t first)
        : files_(files), opener_(files.top_, files.walk_.directories()), index_(first)
    {
        // The directory holding the file `first`, and its place there.
        const auto after = std::upper_bound(files_.firstFile_.begin(), files_.firstFile_.end(), first);
        at_ = static_cast<std::size_t>(after - files_.firstFile_.begin()) - 1;
        file_ = first - files_.firstFile_[at_];
    }
    CommandFile next() override
    {
        const auto& dirs = files_.walk_.directories();
        while (file_ == dirs[files_.withFiles_[at_]].files.size()) {
            ++at_;
            file_ = 0;
            opened_ = false;
        }
        const std::size_t d = files_.withFiles_[at_];
        if (!opened_) {
            opened_ = true;
            if (opener_.open(d, directory_) != 0)
                directory_ = nullptr;
        }
        const std::size_t f = file_++;
        return {directory_, dirs[d].files[f], dirs[d].identities[f], d, index_++};
    }

private:
    const WalkedFiles& files_;
    platform::WalkedDirectoryOpener opener_;
    std::size_t at_ = 0;    // in withFiles_
    std::size_t file_ = 0;  // in that directory
    std::size_t index_;     // the command's index of the next file
    bool opened_ = false;
    const platform::DirectoryHandle* directory_ = nullptr;
};

WalkedFiles::WalkedFiles(const platform::DirectoryHandle& top, const platform::SubfolderWalk& walk)
    : top_(top), walk_(walk)
{
    const auto& dirs = walk.directories();
    std::size_t files = 0;
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        if (dirs[i].files.empty())
            continue;
        withFiles_.push_back(i);
        firstFile_.push_back(files);
        files += dirs[i].files.size();
    }
}

std::vector<platform::WalkedDirectory> WalkedFiles::folders() const
{
    std::vector<platform::WalkedDirectory> folders;
    folders.reserve(walk_.directories().size());
    // Undo finds each directory by its place and identity; what it listed is not needed again.
    for (const platform::WalkedDirectory& d : walk_.directories())
        folders.push_back({d.parent, d.name, d.identity, {}, {}, d.error});
    return folders;
}

std::string WalkedFiles::folderPath(std::size_t folder) const
{
    return platform::SubfolderWalk::relativePath(walk_.directories(), folder);
}

void WalkedFiles::forEachIdentity(const std::function<void(const platform::FileIdentity&)>& each) const
{
    for (const std::size_t d : withFiles_)
        for (const platform::FileIdentity& id : walk_.directories()[d].identities)
            each(id);
}

std::unique_ptr<CommandFiles::Cursor> WalkedFiles::from(std::size_t first) const
{
    return std::make_unique<WalkedCursor>(*this, first);
}

}  // namespace stamping
