#include "LocalTime.h"

#include "Host.h"

#include <chrono>
#include <initializer_list>

namespace platform {

std::int64_t instantOfLocalTime(const StampFields& local)
{
    host::prepareTimeZone(local);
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

}  // namespace platform
