#pragma once
// Local wall-clock time to a universal instant, by the host time zone's rules for that very date
// (not the offset in force today), so a stamped file shows the chosen time in every listing.

#include "FileStamp.h"

#include <cstdint>
#include <optional>

namespace platform {

// Seconds since 1 January 1970 00:00 UTC of a local date and time of day.
// A time that the zone skips (the spring gap) is read with the offset in force before the gap,
// so it lands as far after the gap as it lay inside it: 02:30 becomes 03:30 in Central Europe.
// A time that the zone passes twice (the autumn hour) is the earlier of its two instants, the
// one still in summer time.
std::int64_t instantOfLocalTime(const StampFields& local);

// The local date and time of day that an instant shows, by the same zone rules. For a time in the
// spring gap, localTimeOfInstant(instantOfLocalTime(t)) is where it lands; for any other, t.
StampFields localTimeOfInstant(std::int64_t instant);

// The program's date-time value of the local time an instant shows, to the whole second (an
// instant's part of a second is dropped).
double dateTimeValueOfInstant(std::int64_t instant);

// The instant a file stamped with a chosen date-time value gets: the value as a file stamp (to
// two seconds, see fileStampFromDateTime) read as local time; nullopt outside the stamp's years.
std::optional<std::int64_t> instantOfDateTime(double value);

// One change of a yearly zone rule: the n-th weekday of a month (week 5: the last), at the time
// the clock shows just before the change.
struct ZoneChange {
    int month = 0;
    int week = 0;
    int weekday = 0;  // 0 is Sunday
    int hour = 0;
    int minute = 0;
};

// A time zone with one yearly rule: its standard offset east of UTC and, where it has summer
// time, the minutes the clock goes forward and the two changes.
struct ZoneRule {
    int standardMinutes = 0;
    int summerExtraMinutes = 0;  // 0: no summer time
    ZoneChange toSummer;
    ZoneChange toStandard;
};

// From now on instantOfLocalTime follows this rule instead of the host's zone; nullopt gives the
// host's zone back. The seam for tests: a Windows process cannot choose its zone as TZ does.
void overrideTimeZone(const std::optional<ZoneRule>& rule);

}  // namespace platform
