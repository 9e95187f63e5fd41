// The time a tool tip shows follows the zone rule that stamping follows: on Linux the zone TZ
// names, as every program there; on Windows the system's own zone, whatever TZ a Unix-like shell
// passed on (the CET rule stands in for it through the program's zone seam).
#include "DateTimeValues.h"
#include "lists/ListedTimes.h"
#include "platform/LocalTime.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

using testing_support::utcSeconds;

namespace {

// Sets TZ in the C library's own environment, as a shell passes it on.
void setTzVariable(const char* value)
{
#ifdef _WIN32
    _putenv_s("TZ", value);
    _tzset();
#else
    setenv("TZ", value, 1);
    tzset();
#endif
}

TEST(ListedTimeText, ShowsTheStampingZoneRulesLocalTime)
{
#ifdef _WIN32
    // Central European time (UTC+1, summer +2 from the last Sunday in March to the last in October).
    platform::overrideTimeZone(platform::ZoneRule{60, 60, {3, 5, 0, 2, 0}, {10, 5, 0, 3, 0}});
#endif
    struct Case {
        const char* tz;
        std::int64_t instant;
        int nanoseconds;
        const char* shownOnLinux;
        const char* shownOnWindows;
    };
    const Case cases[] = {
        {"UTC0", utcSeconds(2024, 1, 15, 9, 30, 0), 0, "15.01.2024 09:30:00", "15.01.2024 10:30:00"},
        {"EST5EDT", utcSeconds(2024, 7, 1, 8, 30, 0), 0, "01.07.2024 04:30:00", "01.07.2024 10:30:00"},
        {"XYZ-3", utcSeconds(2024, 12, 31, 23, 59, 59), 999'999'999, "01.01.2025 02:59:59,999999999",
         "01.01.2025 00:59:59,999999999"},
    };
    const char* saved = std::getenv("TZ");
    const std::string savedTz = saved ? saved : "";
    for (const Case& k : cases) {
        setTzVariable(k.tz);
#ifdef _WIN32
        const char* shown = k.shownOnWindows;
#else
        const char* shown = k.shownOnLinux;
#endif
        const bool nanoseconds = k.nanoseconds != 0;
        EXPECT_EQ(lists::listedTimeText({k.instant, k.nanoseconds}, nanoseconds).toStdString(), shown) << k.tz;
        // And the stamp of that shown time lands on the very instant.
        const platform::StampFields f = platform::localTimeOfInstant(k.instant);
        EXPECT_EQ(platform::instantOfLocalTime(f), k.instant) << k.tz;
    }
#ifdef _WIN32
    platform::overrideTimeZone(std::nullopt);
#endif
    if (saved)
        setTzVariable(savedTz.c_str());
    else {
#ifdef _WIN32
        _putenv_s("TZ", "");
        _tzset();
#else
        unsetenv("TZ");
        tzset();
#endif
    }
}

}  // namespace
