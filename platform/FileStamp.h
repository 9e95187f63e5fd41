#pragma once
// The file stamp: a date and a time of day in the MS-DOS format (two-second resolution, years
// 1980 to 2099), and its conversion from the program's date-time value.

#include <cstdint>
#include <optional>

namespace platform {

// Date in the upper 16 bits (year - 1980, month, day), time in the lower 16 (hour, minute,
// second / 2). 0 is the zero stamp, which is no valid date.
using FileStamp = std::uint32_t;
constexpr FileStamp kZeroStamp = 0;

// The fields of a stamp as a calendar date and a time of day; second is always even.
struct StampFields {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const StampFields&) const = default;
};

// A date-time value (days since 30 December 1899, the fraction the time of day) as a stamp:
// rounded to the millisecond, the milliseconds then dropped and an odd second taken down to the
// even one below. Every value outside the years 1980 to 2099 gives the zero stamp.
FileStamp fileStampFromDateTime(double value);

// Packs fields into a stamp without checking them.
FileStamp packFileStamp(const StampFields& fields);

// The fields of a stamp; nullopt when it names no real date and time within 1980 to 2099 (the
// zero stamp, a month 13, 30 February, hour 24 and the like).
std::optional<StampFields> unpackFileStamp(FileStamp stamp);

}  // namespace platform
