#pragma once
// The date and time a file's name holds, as phones, cameras, messengers and screenshot tools
// write it: one table of patterns, matched at the start of the name. No Qt.

#include "platform/FileStamp.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace stamping {

// One pattern: its text in the form the README and the help show it. In a pattern YYYY, MM, DD,
// hh, mm, ss and fff stand for the digits of year, month, day, hour, minute, second and
// millisecond, # for any digit; everything else stands for itself (letters without regard to
// case; a pattern's own words hold none of those runs). A name matches when it begins with the
// pattern and no further digit follows.
struct NamePattern {
    std::string_view pattern;
    std::string_view example;
};

// The patterns, in the order they are tried.
std::span<const NamePattern> namePatterns();

struct NameDate {
    platform::StampFields local;   // the local date and time (12:00:00 where the name has no time)
    std::int32_t nanoseconds = 0;  // from the milliseconds, where the name has them
    bool dateOnly = false;
};

// The date in `name` (bytes as on disk), or nullopt when it matches no pattern or holds an
// impossible date or time, or one outside 1980 to 2099.
std::optional<NameDate> dateFromName(std::string_view name);

}  // namespace stamping
