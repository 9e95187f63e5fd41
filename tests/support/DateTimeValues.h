#pragma once
// Calendar dates as the program's date-time values and as seconds since 1970, for tests.

#include "platform/DateTimeValue.h"
#include "platform/FileStamp.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace testing_support {

// A local calendar date and time of day.
struct LocalDateTime {
    int year, month, day, hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Days since 1 January 1970.
inline std::int64_t daysFromCivil(int year, int month, int day)
{
    return platform::daysSince1899(year, month, day) - platform::daysSince1899(1970, 1, 1);
}

// The program's date-time value: days since 30 December 1899, the fraction the time of day.
inline double dateTimeValue(const LocalDateTime& t)
{
    return platform::dateTimeValueOf({t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond});
}

// Seconds since 1970 of a UTC date and time.
inline std::int64_t utcSeconds(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

// "2024-05-17 14:07:58", for messages.
inline std::string stampText(const platform::StampFields& f)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute,
                  f.second);
    return buffer;
}

}  // namespace testing_support
