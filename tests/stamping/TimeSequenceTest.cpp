// The times "Zeitfolge" and "Datum aus dem Namen" give files: exact to the second, in the local
// time of the program's zone rule, within the years a stamp holds.
#include "DateTimeValues.h"
#include "platform/LocalTime.h"
#include "stamping/TimeSources.h"

#include <gtest/gtest.h>
#include <optional>

using testing_support::utcSeconds;

namespace {

const platform::ZoneRule kBerlin{60, 60, {3, 5, 0, 2, 0}, {10, 5, 0, 3, 0}};

class ScopedZoneRule {
public:
    explicit ScopedZoneRule(const platform::ZoneRule& rule) { platform::overrideTimeZone(rule); }
    ~ScopedZoneRule() { platform::overrideTimeZone(std::nullopt); }
    ScopedZoneRule(const ScopedZoneRule&) = delete;
    ScopedZoneRule& operator=(const ScopedZoneRule&) = delete;
};

}  // namespace

TEST(TimeSequence, EachFileOneStepLaterExactlyAndNoneBeyondTheYearsAStampHolds)
{
    ScopedZoneRule berlin(kBerlin);
    const platform::FileTime first{utcSeconds(2024, 5, 17, 12, 7, 59), 0};  // an odd second stays odd
    struct Case {
        platform::FileTime first;
        std::int64_t step;
        std::size_t index;
        std::optional<std::int64_t> seconds;
    };
    const platform::FileTime lastSecond{utcSeconds(2099, 12, 31, 22, 59, 59), 0};  // 23:59:59 local
    const platform::FileTime firstSecond{utcSeconds(1979, 12, 31, 23, 0, 0), 0};   // 1980-01-01 00:00 local
    const Case cases[] = {
        {first, 60, 0, first.seconds},
        {first, 60, 1, first.seconds + 60},
        {first, 60, 2, first.seconds + 120},
        {first, 1, 7, first.seconds + 7},
        {first, 86400 + 3600 + 61, 3, first.seconds + 3 * (86400 + 3600 + 61)},
        {first, 0, 5, first.seconds},
        {lastSecond, 1, 0, lastSecond.seconds},
        {lastSecond, 1, 1, std::nullopt},
        {firstSecond, 60, 0, firstSecond.seconds},
        {{firstSecond.seconds - 1, 0}, 60, 0, std::nullopt},
        {first, 86400, 1'000'000, std::nullopt},
    };
    for (const Case& k : cases) {
        const auto times = stamping::sequenceTimes(k.first, k.step, k.index);
        ASSERT_EQ(times.has_value(), k.seconds.has_value()) << k.step << " x " << k.index;
        if (times) {
            EXPECT_EQ(times->modified, (platform::FileTime{*k.seconds, k.first.nanoseconds})) << k.step << " x " << k.index;
        }
    }
}

TEST(TimeSequence, NameDatesAreLocalTimeExactToTheSecond)
{
    ScopedZoneRule berlin(kBerlin);
    struct Case {
        const char* name;
        std::optional<platform::FileTime> instant;
    };
    const Case cases[] = {
        {"IMG_20240517_140759.jpg", platform::FileTime{utcSeconds(2024, 5, 17, 12, 7, 59), 0}},
        {"PXL_20241224_180000123.jpg", platform::FileTime{utcSeconds(2024, 12, 24, 17, 0, 0), 123'000'000}},
        {"IMG-20240517-WA0001.jpg", platform::FileTime{utcSeconds(2024, 5, 17, 10, 0, 0), 0}},
        {"foto.jpg", std::nullopt},
    };
    for (const Case& k : cases) {
        const stamping::ListedFileTimes t = stamping::nameDateTimes(k.name);
        EXPECT_EQ(t.withoutDate, !k.instant) << k.name;
        EXPECT_EQ(t.leftAloneError, 0) << k.name;
        ASSERT_EQ(t.times.has_value(), k.instant.has_value()) << k.name;
        if (t.times) {
            EXPECT_EQ(t.times->modified, *k.instant) << k.name;
        }
    }
}
