#include "LocalTime.h"

#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <optional>
#include <string>

namespace platform {

namespace {

// Offset from UTC, in seconds, that the zone's rules give at an instant.
long offsetAt(std::time_t instant)
{
    std::tm tm{};
    ::localtime_r(&instant, &tm);
    return tm.tm_gmtoff;
}

// The instant of a local time by the zone rules loaded now.
std::int64_t instantByZoneRules(const StampFields& local)
{
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    // The wall clock read as if it were UTC; the true instant lies within a day of it.
    const std::time_t wall = ::timegm(&tm);
    // The offsets a day before and a day after: any transition near the date lies between them.
    const long before = offsetAt(wall - 86400);
    const long after = offsetAt(wall + 86400);
    if (before == after)
        return wall - before;  // no transition near: the one offset holds
    std::optional<std::time_t> earliest;
    for (const long offset : {before, after}) {
        const std::time_t candidate = wall - offset;
        if (offsetAt(candidate) == offset && (!earliest || candidate < *earliest))
            earliest = candidate;
    }
    // No instant shows this wall clock: it lies in a gap.
    return earliest ? *earliest : wall - before;
}

}  // namespace

std::int64_t instantOfLocalTime(const StampFields& local)
{
    // localtime_r need not look at the zone again by itself, and each tzset stats the zone file:
    // refresh the rules when another time or another TZ is asked for, so stamping many files
    // reads them once and works out their instant once.
    struct Answer {
        StampFields local;
        std::optional<std::string> zone;
        std::int64_t instant = 0;
    };
    thread_local std::optional<Answer> previous;
    const char* zone = std::getenv("TZ");
    if (previous && previous->local == local && (zone ? previous->zone == zone : !previous->zone))
        return previous->instant;
    ::tzset();
    previous = Answer{local, zone ? std::optional<std::string>(zone) : std::nullopt, instantByZoneRules(local)};
    return previous->instant;
}

}  // namespace platform
