#include "StampTestSupport.h"
#include "platform/LocalTime.h"

#include <gtest/gtest.h>

using platform::StampFields;
using testing_support::ScopedTimeZone;
using testing_support::utcSeconds;

// The host's zones by name, with their whole history, as TZ chooses them.
TEST(LocalTimeTest, ConvertsWithTheOffsetOfTheStampedDateIncludingGapsAndRepeatedHours)
{
    struct Case {
        const char* zone;
        StampFields local;
        std::int64_t utc;
    };
    const Case cases[] = {
        {"Europe/Berlin", {2024, 1, 15, 12, 0, 0}, utcSeconds(2024, 1, 15, 11, 0, 0)},    // winter: +1
        {"Europe/Berlin", {2024, 7, 15, 12, 0, 0}, utcSeconds(2024, 7, 15, 10, 0, 0)},    // summer: +2
        {"UTC", {2024, 7, 15, 12, 0, 0}, utcSeconds(2024, 7, 15, 12, 0, 0)},              // the same time, another zone
        {"Europe/Berlin", {2024, 3, 31, 1, 58, 0}, utcSeconds(2024, 3, 31, 0, 58, 0)},    // before the gap
        {"Europe/Berlin", {2024, 3, 31, 2, 0, 0}, utcSeconds(2024, 3, 31, 1, 0, 0)},      // gap: shows 03:00
        {"Europe/Berlin", {2024, 3, 31, 2, 30, 0}, utcSeconds(2024, 3, 31, 1, 30, 0)},    // gap: shows 03:30
        {"Europe/Berlin", {2024, 3, 31, 3, 0, 0}, utcSeconds(2024, 3, 31, 1, 0, 0)},      // after the gap
        {"Europe/Berlin", {2024, 10, 27, 1, 58, 0}, utcSeconds(2024, 10, 26, 23, 58, 0)},
        {"Europe/Berlin", {2024, 10, 27, 2, 0, 0}, utcSeconds(2024, 10, 27, 0, 0, 0)},    // twice: summer
        {"Europe/Berlin", {2024, 10, 27, 2, 30, 0}, utcSeconds(2024, 10, 27, 0, 30, 0)},  // twice: summer
        {"Europe/Berlin", {2024, 10, 27, 3, 0, 0}, utcSeconds(2024, 10, 27, 2, 0, 0)},
        {"Europe/Berlin", {1980, 1, 1, 0, 0, 0}, utcSeconds(1979, 12, 31, 23, 0, 0)},
        {"Europe/Berlin", {2099, 7, 1, 12, 0, 0}, utcSeconds(2099, 7, 1, 10, 0, 0)},      // rules beyond the table
        {"America/New_York", {2024, 3, 10, 2, 30, 0}, utcSeconds(2024, 3, 10, 7, 30, 0)},  // gap: shows 03:30
        {"America/New_York", {2024, 11, 3, 1, 30, 0}, utcSeconds(2024, 11, 3, 5, 30, 0)},  // twice: summer
        {"Australia/Lord_Howe", {2024, 10, 6, 2, 15, 0}, utcSeconds(2024, 10, 5, 15, 45, 0)},  // half-hour gap
        {"Australia/Lord_Howe", {2024, 4, 7, 1, 45, 0}, utcSeconds(2024, 4, 6, 14, 45, 0)},    // half-hour twice
        {"UTC", {2024, 3, 31, 2, 30, 0}, utcSeconds(2024, 3, 31, 2, 30, 0)},
    };
    for (const Case& k : cases) {
        ScopedTimeZone zone(k.zone);
        EXPECT_EQ(platform::instantOfLocalTime(k.local), k.utc) << k.zone << " " << testing_support::stampText(k.local);
    }
}
