// Shifting file times by a span: exact to the nanosecond, added to the instant, so order and
// distances hold across a change of summer time, as `touch -d '+2 hours'` moves a time.
#include "DateTimeValues.h"
#include "platform/FileTimeShift.h"
#include "platform/LocalTime.h"

#include <gtest/gtest.h>
#include <limits>

using platform::FileTime;
using platform::TimeSpan;
using testing_support::utcSeconds;

TEST(FileTimeShift, AddsTheSpanToTheInstantExactly)
{
    // Berlin leaves winter time at 2024-03-31 01:00 UTC (02:00 local becomes 03:00).
    const platform::ZoneRule berlin{60, 60, {3, 5, 0, 2, 0}, {10, 5, 0, 3, 0}};
    platform::overrideTimeZone(berlin);
    const FileTime a{platform::instantOfLocalTime({2024, 3, 31, 1, 30, 0}), 123'456'789};  // 01:30 CET
    const FileTime b{platform::instantOfLocalTime({2024, 3, 31, 1, 59, 59}), 999'999'999};  // 01:59:59 CET
    const FileTime c{platform::instantOfLocalTime({2024, 4, 1, 12, 0, 0}), 1};               // noon CEST
    platform::overrideTimeZone(std::nullopt);
    const TimeSpan plusHourAndHalfMinute{false, 0, 1, 0, 30};
    const TimeSpan minusTwoDays{true, 2, 0, 0, 0};
    struct Case {
        FileTime from;
        TimeSpan span;
        FileTime to;
    };
    const Case cases[] = {
        // Across the change the wall clock jumps two hours for one hour of time: the instant counts.
        {a, plusHourAndHalfMinute, {utcSeconds(2024, 3, 31, 1, 30, 30), 123'456'789}},  // 03:30:30 CEST
        {b, plusHourAndHalfMinute, {utcSeconds(2024, 3, 31, 2, 0, 29), 999'999'999}},
        // Two days back are 172 800 seconds, landing at 11:00 CET, not at the wall clock's noon.
        {c, minusTwoDays, {utcSeconds(2024, 3, 30, 10, 0, 0), 1}},
        {{0, 0}, {true, 0, 0, 0, 1}, {-1, 0}},
        {{1'700'000'000, 5}, {false, 1, 2, 3, 4}, {1'700'000'000 + 86400 + 7200 + 180 + 4, 5}},
        {{1'700'000'000, 5}, {}, {1'700'000'000, 5}},
    };
    for (const Case& k : cases) {
        const std::optional<FileTime> shifted = platform::shiftedBy(k.from, k.span);
        ASSERT_TRUE(shifted);
        EXPECT_EQ(*shifted, k.to) << k.from.seconds;
    }
    // Two files keep their distance and their order.
    EXPECT_EQ(platform::shiftedBy(b, plusHourAndHalfMinute)->seconds - platform::shiftedBy(a, plusHourAndHalfMinute)->seconds,
              b.seconds - a.seconds);
}

TEST(FileTimeShift, RefusesWhatNoFileTimeCanHold)
{
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const std::pair<FileTime, TimeSpan> refused[] = {
        {{0, 0}, {false, -1, 0, 0, 0}},
        {{0, 0}, {false, 0, 0, 0, TimeSpan::kMaximumField + 1}},
        {{max - 10, 0}, {false, 0, 0, 0, 11}},
        {{std::numeric_limits<std::int64_t>::min() + 10, 0}, {true, 0, 0, 0, 11}},
        {{0, 1'000'000'000}, {false, 0, 0, 0, 1}},
    };
    for (const auto& [time, span] : refused)
        EXPECT_FALSE(platform::shiftedBy(time, span)) << time.seconds;
    EXPECT_TRUE(platform::shiftedBy({0, 0}, {true, TimeSpan::kMaximumField, TimeSpan::kMaximumField,
                                             TimeSpan::kMaximumField, TimeSpan::kMaximumField}));
}
