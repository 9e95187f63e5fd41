#pragma once
// The files one command stamps, in list order: the names the file list showed in its directory,
// or every directory a walk read below it. A command owns its names, so its record stays valid
// wherever the list is by then.

#include "platform/DirectoryHandle.h"
#include "platform/FileTypes.h"
#include "platform/SubfolderWalk.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace stamping {

// One file of a command, valid until the cursor that gave it gives the next.
struct CommandFile {
    const platform::DirectoryHandle* directory;  // null: its directory could not be found again
    const std::string& name;                     // the bare name in that directory
    const platform::FileIdentity& listed;        // what the name was when it was read
    std::size_t folder;                          // 0: the listed directory, else the walk's index
    std::size_t index;                           // its place in the command's list order
};

class CommandFiles {
public:
    virtual ~CommandFiles() = default;
    virtual std::size_t count() const = 0;
    // The directory the command's names lie in or below.
    virtual const platform::DirectoryHandle& top() const = 0;
    // The directories of a walk below top() (their files not kept), for the undo record; empty
    // for one directory.
    virtual std::vector<platform::WalkedDirectory> folders() const { return {}; }
    // The path of a folder below the listed directory, parts joined by '\'; empty for it.
    virtual std::string folderPath(std::size_t folder) const = 0;
    // A file's name as messages give it: "name", or "A\B\name" below the listed directory.
    std::string shownName(const CommandFile& file) const;
    // True when every file's identity is known and no file is reached twice (by a second name,
    // or a link beside its target): only then may files be stamped in any order.
    bool eachFileOnce() const;
    // Hands every file's identity as it was read to `each`, in list order.
    virtual void forEachIdentity(const std::function<void(const platform::FileIdentity&)>& each) const = 0;

    // Gives the files in list order from `first` on, one per call of next(); each cursor holds
    // handles of its own, so several can run side by side on threads of their own.
    class Cursor {
    public:
        virtual ~Cursor() = default;
        virtual CommandFile next() = 0;
    };
    virtual std::unique_ptr<Cursor> from(std::size_t first) const = 0;
};

// Names in one directory, held in one block of their own.
class NamedFiles final : public CommandFiles {
public:
    // `directory` must stay open as long as the files are stamped.
    explicit NamedFiles(const platform::DirectoryHandle& directory) : directory_(directory) {}
    void add(std::string_view name, const platform::FileIdentity& listed);
    void reserve(std::size_t count);

    std::size_t count() const override { return identities_.size(); }
    const platform::DirectoryHandle& top() const override { return directory_; }
    std::string folderPath(std::size_t) const override { return {}; }
    void forEachIdentity(const std::function<void(const platform::FileIdentity&)>& each) const override;
    std::unique_ptr<Cursor> from(std::size_t first) const override;

    std::string_view name(std::size_t index) const;

private:
    class NamedCursor;
    const platform::DirectoryHandle& directory_;
    std::string names_;                  // every name, one after another
    std::vector<std::size_t> starts_;    // where each name begins in names_
    std::vector<platform::FileIdentity> identities_;
};

// The files a walk read, directory by directory in the walk's order; each directory opened
// again relative to its parent when its first file comes (see platform::WalkedDirectoryOpener).
class WalkedFiles final : public CommandFiles {
public:
    // `top` and `walk` must outlive the files.
    WalkedFiles(const platform::DirectoryHandle& top, const platform::SubfolderWalk& walk);

    std::size_t count() const override { return walk_.fileCount(); }
    const platform::DirectoryHandle& top() const override { return top_; }
    std::vector<platform::WalkedDirectory> folders() const override;
    std::string folderPath(std::size_t folder) const override;
    void forEachIdentity(const std::function<void(const platform::FileIdentity&)>& each) const override;
    std::unique_ptr<Cursor> from(std::size_t first) const override;

private:
    class WalkedCursor;
    const platform::DirectoryHandle& top_;
    const platform::SubfolderWalk& walk_;
    std::vector<std::size_t> withFiles_;  // the walk's directories that hold files
    std::vector<std::size_t> firstFile_;  // beside each: the command's index of its first file
};

}  // namespace stamping
