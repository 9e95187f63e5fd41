/*
 * Works out how far local time lies from UTC at an instant given in seconds since 1970, by the
 * host's zone or by a rule set in its place. overrideTimeZone stores or clears that rule, and
 * while one is set the host's zone is not asked at all. Otherwise loadTimeZone has to fill the
 * shared host zone before zoneOffsetAt picks from it the rules of the instant's year. zoneIdentity
 * gives a text that changes with the zone, for callers that cache results.
 */
#include "Host.h"
#include "LocalTime.h"
#include "Utf16.h"

#include <windows.h>

#include <string>

namespace platform {

namespace {

// FILETIME counts 100 ns from 1601; 11 644 473 600 seconds lie between 1601 and 1970.
constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;

std::optional<TIME_ZONE_INFORMATION>& overridden()
{
    static std::optional<TIME_ZONE_INFORMATION> zone;
    return zone;
}

// Counts the overrides, so that each one is a zone of its own to a cached conversion.
unsigned& overrides()
{
    static unsigned count = 0;
    return count;
}

// The host's zone with its rules for every year, read once per conversion.
DYNAMIC_TIME_ZONE_INFORMATION& hostZone()
{
    static DYNAMIC_TIME_ZONE_INFORMATION zone{};
    return zone;
}

// wYear stays 0, which makes Windows read wDay as a week of the month, 5 being the last: month 3,
// week 5, weekday 0 is the last Sunday in March.
SYSTEMTIME changeTime(const ZoneChange& c)
{
    SYSTEMTIME t{};
    t.wMonth = static_cast<WORD>(c.month);
    t.wDay = static_cast<WORD>(c.week);
    t.wDayOfWeek = static_cast<WORD>(c.weekday);
    t.wHour = static_cast<WORD>(c.hour);
    t.wMinute = static_cast<WORD>(c.minute);
    return t;
}

// Reads the fields as if they were UTC, so a local time comes out shifted by exactly its offset;
// zoneOffsetAt relies on that.
std::int64_t secondsOf(const SYSTEMTIME& t)
{
    FILETIME ft{};
    SystemTimeToFileTime(&t, &ft);
    const std::int64_t ticks = (static_cast<std::int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return ticks / 10'000'000 - kSecondsFrom1601To1970;
}

}  // namespace

void overrideTimeZone(const std::optional<ZoneRule>& rule)
{
    if (!rule) {
        overridden().reset();
        return;
    }
    TIME_ZONE_INFORMATION zone{};
    // Windows counts bias as UTC minus local time, hence the sign: 60 standard minutes become -60.
    zone.Bias = -rule->standardMinutes;
    // Without extra minutes both change dates stay zero, and a zero month tells Windows that the
    // zone has no summer time.
    if (rule->summerExtraMinutes != 0) {
        zone.DaylightBias = -rule->summerExtraMinutes;
        zone.DaylightDate = changeTime(rule->toSummer);
        zone.StandardDate = changeTime(rule->toStandard);
    }
    overridden() = zone;
    // Clearing does not count, so a rule set again after a reset still gets a new number.
    ++overrides();
}

namespace host {

std::optional<std::string> zoneIdentity()
{
    if (overridden())
        return "rule " + std::to_string(overrides());
    DYNAMIC_TIME_ZONE_INFORMATION zone{};
    if (GetDynamicTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID)
        return std::nullopt;
    return win32::fromWide(zone.TimeZoneKeyName, wcsnlen(zone.TimeZoneKeyName, 128)) +
           (zone.DynamicDaylightTimeDisabled ? " without summer time" : "");
}

void loadTimeZone()
{
    if (!overridden())
        GetDynamicTimeZoneInformation(&hostZone());
}

long zoneOffsetAt(std::int64_t instant)
{
    // Instant 0 becomes 116444736000000000 ticks, which the next line splits into two 32-bit
    // halves.
    const std::int64_t ticks = (instant + kSecondsFrom1601To1970) * 10'000'000;
    FILETIME ft{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utc{}, local{};
    FileTimeToSystemTime(&ft, &utc);
    // The rules of the instant's own year, never today's offset.
    TIME_ZONE_INFORMATION rules{};
    if (overridden())
        rules = *overridden();
    else if (!GetTimeZoneInformationForYear(utc.wYear, &hostZone(), &rules))
        return 0;
    const BOOL ok = SystemTimeToTzSpecificLocalTime(&rules, &utc, &local);
    return ok ? static_cast<long>(secondsOf(local) - instant) : 0;
}

}  // namespace host
}  // namespace platform
