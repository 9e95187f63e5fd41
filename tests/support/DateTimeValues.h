#pragma once
// Calendar dates as the program's date-time values and as seconds since 1970, for tests.

#include "platform/FileStamp.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace testing_support {

// A local calendar date and time of day.
struct LocalDateTime {
    int year, month, day, hour = 0, minute = 0, second = 0, millisecond = 0;
};

inline std::int64_t daysFromCivil(int year, int month, int day)
{
    using namespace std::chrono;
    return sys_days(std::chrono::year(year) / static_cast<unsigned>(month) / static_cast<unsigned>(day))
        .time_since_epoch()
        .count();
}

// The program's date-time value: days since 30 December 1899, the fraction the time of day.
inline double dateTimeValue(const LocalDateTime& t)
{
    const double ms = ((t.hour * 60.0 + t.minute) * 60.0 + t.second) * 1000.0 + t.millisecond;
    return static_cast<double>(daysFromCivil(t.year, t.month, t.day) - daysFromCivil(1899, 12, 30)) + ms / 86'400'000.0;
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
