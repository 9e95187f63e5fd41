#include "UndoHistory.h"

namespace stamping {

void UndoHistory::push(StampUndo record, std::string label)
{
    if (record.isEmpty())
        return;
    const std::size_t bytes = record.bytes() + label.capacity();
    entries_.push_back({std::move(record), std::move(label), bytes});
    bytes_ += bytes;
    while (entries_.size() > 1 && (entries_.size() > kMostCommands || bytes_ > kMostBytes)) {
        bytes_ -= entries_.front().bytes;
        entries_.pop_front();
    }
}

StampUndo UndoHistory::takeNewest(std::string* label)
{
    if (entries_.empty())
        return {};
    Entry newest = std::move(entries_.back());
    entries_.pop_back();
    bytes_ -= newest.bytes;
    if (label)
        *label = std::move(newest.label);
    return std::move(newest.record);
}

const std::string& UndoHistory::newestLabel() const
{
    static const std::string none;
    return entries_.empty() ? none : entries_.back().label;
}

}  // namespace stamping
