#pragma once
// The modification times of the names a file list shows, read on demand: the listing gives only
// names and identities, so each time costs one look at the file (links followed), through the
// listed directory's handle. Kept by read position, so that any order of the rows finds them.

#include "platform/DirectoryHandle.h"
#include "platform/FileTypes.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace lists {

class FileListing;

// One name's time as the last look found it.
struct ListedTime {
    platform::FileTime time;
    std::int32_t error = -1;  // -1 not looked at yet, 0 read, else the error code of the look
    bool read() const { return error == 0; }
    bool looked() const { return error >= 0; }
};

class ListedTimes {
public:
    // Rows are read in blocks of this many around the one asked for: a screenful and a margin.
    static constexpr std::size_t kBlock = 64;

    // Forgets every time; `names` read positions are expected.
    void reset(std::size_t names);
    // Every time is looked at again when next asked for (after a command changed files).
    void forget();
    // The time of the name at `row` of `listing`, looking at its block first where unread.
    const ListedTime& atRow(const FileListing& listing, const platform::DirectoryHandle& directory, std::size_t row);
    // Looks at every name not yet read; `progress` gets the number done now and then and stops
    // the reading by returning false (the result is then false, what was read stays).
    bool readAll(const FileListing& listing, const platform::DirectoryHandle& directory,
                 const std::function<bool(std::size_t done)>& progress);
    // How many names were looked at since the last reset.
    std::size_t lookedCount() const;
    // By read position; valid after readAll.
    const ListedTime& atPosition(std::uint32_t position) const { return times_[position]; }

private:
    void look(const FileListing& listing, const platform::DirectoryHandle& directory, std::uint32_t position);
    std::vector<ListedTime> times_;
};

// Local time as the list and its tool tip write it: "17.05.2024 14:07:58", and with
// `nanoseconds` ",123456789" after the seconds.
QString listedTimeText(const platform::FileTime& time, bool nanoseconds = false);

}  // namespace lists
