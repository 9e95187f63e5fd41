#include "Host.h"
#include "LocalTime.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace platform {

namespace {

// "-01:00" for one hour east: POSIX writes the offset to add to local time to get UTC.
std::string posixOffset(int minutesEast)
{
    const int west = -minutesEast;
    char text[16];
    std::snprintf(text, sizeof text, "%c%02d:%02d", west < 0 ? '-' : '+', std::abs(west) / 60, std::abs(west) % 60);
    return text;
}

std::string posixChange(const ZoneChange& c)
{
    char text[32];
    std::snprintf(text, sizeof text, ",M%d.%d.%d/%02d:%02d", c.month, c.week, c.weekday, c.hour, c.minute);
    return text;
}

// TZ as it was before the first override; nullopt inside when TZ was not set.
std::optional<std::optional<std::string>>& savedZone()
{
    static std::optional<std::optional<std::string>> saved;
    return saved;
}

}  // namespace

void overrideTimeZone(const std::optional<ZoneRule>& rule)
{
    auto& saved = savedZone();
    if (rule) {
        if (!saved) {
            const char* old = std::getenv("TZ");
            saved = old ? std::optional<std::string>(old) : std::nullopt;
        }
        std::string tz = "STD" + posixOffset(rule->standardMinutes);
        if (rule->summerExtraMinutes != 0)
            tz += "DST" + posixOffset(rule->standardMinutes + rule->summerExtraMinutes) + posixChange(rule->toSummer) +
                  posixChange(rule->toStandard);
        ::setenv("TZ", tz.c_str(), 1);
    } else if (saved) {
        if (*saved)
            ::setenv("TZ", (*saved)->c_str(), 1);
        else
            ::unsetenv("TZ");
        saved.reset();
    }
    ::tzset();
}

namespace host {

std::optional<std::string> zoneIdentity()
{
    const char* zone = std::getenv("TZ");
    return zone ? std::optional<std::string>(zone) : std::nullopt;
}

void loadTimeZone()
{
    // localtime_r need not look at the zone again by itself.
    ::tzset();
}

long zoneOffsetAt(std::int64_t instant)
{
    const std::time_t t = static_cast<std::time_t>(instant);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    return tm.tm_gmtoff;
}

}  // namespace host
}  // namespace platform
