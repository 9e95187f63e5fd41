#pragma once
// Taking back the last stamping command: for each file it stamped, which file that was and the
// time it had before, to the nanosecond. Kept in memory only.

#include "platform/DirectoryHandle.h"
#include "StampOutcome.h"
#include "platform/LastWriteTime.h"
#include "platform/SubfolderWalk.h"

#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace app {

class StampUndo {
public:
    // A stamping command begins: what could be taken back so far is forgotten. The command's
    // names lie in `directory`; the record keeps a handle of its own on that very directory, so
    // it stays valid when the list moves on.
    void begin(const platform::DirectoryHandle& directory);
    // A command over a directory and every one below it begins: `top` and the directories a walk
    // read below it (their files are not kept). Each is found again when the command is taken
    // back by its path from the top and its identity, so a directory replaced since is left alone.
    void begin(const platform::DirectoryHandle& top, std::vector<platform::WalkedDirectory> directories);
    // The files recorded from now on lie in the walk's directory at `index` (0, the top, at first).
    void setDirectory(std::size_t index) { current_ = index; }
    // A file the command stamped, by the name the list showed.
    void record(const std::string& name, const platform::StampedFile& stamped);
    bool isEmpty() const { return files_.empty(); }

    // How many files the last command stamped, that is, how many a takeBack would try.
    std::size_t size() const { return files_.size(); }

    // Takes the last command back: each file it stamped gets its previous time again, the last
    // one stamped first, by the same path and rules as stamping, where the name still reaches
    // that file and the file still carries the stamped time. The others are left alone and named
    // in one message at the end. Afterwards nothing is left to take back; with nothing recorded
    // it does nothing and shows nothing. `beforeEach`, when given, is asked before each file with
    // the number done so far; false stops there, and the files not yet tried stay to be taken
    // back by the next call.
    UndoOutcome takeBack(const std::function<bool(std::size_t done)>& beforeEach = {});

    // The message naming the files that were not reset, the first few of them by name, and the
    // directories no longer the same, whose files were left alone.
    static QString notResetMessage(const std::vector<std::string>& names,
                                   const std::vector<std::string>& directoriesReplaced = {});

private:
    struct Entry {
        std::string name;
        platform::StampedFile stamped;
        std::size_t directory;  // index in directories_
    };
    platform::DirectoryHandle directory_;
    std::vector<platform::WalkedDirectory> directories_;  // below directory_; empty for one directory
    std::size_t current_ = 0;
    std::vector<Entry> files_;
};

}  // namespace app
