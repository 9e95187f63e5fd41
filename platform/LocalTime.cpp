#include "LocalTime.h"

#include "DateTimeValue.h"
#include "Host.h"

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>

namespace platform {

namespace {

// The instant of a local time by the zone rules loaded now.
std::int64_t instantByZoneRules(const StampFields& local)
{
    // The wall clock read as if it were UTC; the true instant lies within a day of it.
    using namespace std::chrono;
    const sys_days day = year(local.year) / static_cast<unsigned>(local.month) / static_cast<unsigned>(local.day);
    const std::int64_t wall = day.time_since_epoch().count() * 86400 + local.hour * 3600 + local.minute * 60 + local.second;
    // The offsets a day before and a day after: any transition near the date lies between them.
    const long before = host::zoneOffsetAt(wall - 86400);
    const long after = host::zoneOffsetAt(wall + 86400);
    if (before == after)
        return wall - before;  // no transition near: the one offset holds
    std::optional<std::int64_t> earliest;
    for (const long offset : {before, after}) {
        const std::int64_t candidate = wall - offset;
        if (host::zoneOffsetAt(candidate) == offset && (!earliest || candidate < *earliest))
            earliest = candidate;
    }
    // No instant shows this wall clock: it lies in a gap.
    return earliest ? *earliest : wall - before;
}

}  // namespace

StampFields localTimeOfInstant(std::int64_t instant)
{
    using namespace std::chrono;
    host::loadTimeZone();
    const std::int64_t wall = instant + host::zoneOffsetAt(instant);
    const std::int64_t dayNumber = wall >= 0 ? wall / 86400 : (wall - 86399) / 86400;
    const int secondOfDay = static_cast<int>(wall - dayNumber * 86400);
    const year_month_day date{sys_days{days{dayNumber}}};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), secondOfDay / 3600, secondOfDay / 60 % 60,
            secondOfDay % 60};
}

std::int64_t instantOfLocalTime(const StampFields& local)
{
    // Loading the zone's rules costs (each tzset stats the zone file): they are loaded again, and
    // the instant worked out again, only when another time or another zone is asked for, so
    // stamping many files reads them once and works out their instant once.
    struct Answer {
        StampFields local;
        std::optional<std::string> zone;
        std::int64_t instant = 0;
    };
    thread_local std::optional<Answer> previous;
    std::optional<std::string> zone = host::zoneIdentity();
    if (previous && previous->local == local && previous->zone == zone)
        return previous->instant;
    host::loadTimeZone();
    previous = Answer{local, std::move(zone), instantByZoneRules(local)};
    return previous->instant;
}

double dateTimeValueOfInstant(std::int64_t instant)
{
    const StampFields f = localTimeOfInstant(instant);
    return dateTimeValueOf({f.year, f.month, f.day, f.hour, f.minute, f.second, 0});
}

std::optional<std::int64_t> instantOfDateTime(double value)
{
    const std::optional<StampFields> fields = unpackFileStamp(fileStampFromDateTime(value));
    if (!fields)
        return std::nullopt;
    return instantOfLocalTime(*fields);
}

}  // namespace platform
