#pragma once
// Local wall-clock time to a universal instant, by the host time zone's rules for that very date
// (not the offset in force today), so a stamped file shows the chosen time in every listing.

#include "FileStamp.h"

#include <cstdint>

namespace platform {

// Seconds since 1 January 1970 00:00 UTC of a local date and time of day.
// A time that the zone skips (the spring gap) is read with the offset in force before the gap,
// so it lands as far after the gap as it lay inside it: 02:30 becomes 03:30 in Central Europe.
// A time that the zone passes twice (the autumn hour) is the earlier of its two instants, the
// one still in summer time.
std::int64_t instantOfLocalTime(const StampFields& local);

}  // namespace platform
