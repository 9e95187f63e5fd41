#pragma once
// What Ctrl+Z can take back: the records of the last stamping commands, newest first. At most
// kMostCommands of them, and as many as fit in kMostBytes; the oldest go first, but the newest
// is always kept, however big, so the last command can always be taken back.

#include "StampUndo.h"

#include <cstddef>
#include <deque>
#include <string>

namespace stamping {

class UndoHistory {
public:
    static constexpr std::size_t kMostCommands = 100;
    static constexpr std::size_t kMostBytes = std::size_t{256} << 20;

    // A command's record becomes the newest, with `label`, what the window calls the change it
    // made to each file ("geändert", "verschoben"), to name it again. A record of no file is
    // not kept: nothing to take back, and the older ones stay reachable.
    void push(StampUndo record, std::string label);
    // Takes the newest record out, to be taken back; `label` gets its label. An empty record
    // when there is none.
    StampUndo takeNewest(std::string* label = nullptr);

    bool isEmpty() const { return entries_.empty(); }
    // How many commands can be taken back.
    std::size_t size() const { return entries_.size(); }
    // How many files the newest command's record holds, and its label; 0 and empty when none.
    std::size_t newestFiles() const { return entries_.empty() ? 0 : entries_.back().record.size(); }
    const std::string& newestLabel() const;
    // What every record holds in memory, in bytes.
    std::size_t bytes() const { return bytes_; }

private:
    struct Entry {
        StampUndo record;
        std::string label;
        std::size_t bytes;
    };
    std::deque<Entry> entries_;  // oldest first
    std::size_t bytes_ = 0;
};

}  // namespace stamping
