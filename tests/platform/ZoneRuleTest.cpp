#include "DateTimeValues.h"
#include "platform/LocalTime.h"

#include <cstdio>
#include <gtest/gtest.h>

using platform::StampFields;
using platform::ZoneRule;
using testing_support::utcSeconds;

namespace {

// Yearly rules of a few zones, as both hosts can be given them.
const ZoneRule kBerlin{60, 60, {3, 5, 0, 2, 0}, {10, 5, 0, 3, 0}};
const ZoneRule kNewYork{-300, 60, {3, 2, 0, 2, 0}, {11, 1, 0, 2, 0}};
const ZoneRule kLordHowe{630, 30, {10, 1, 0, 2, 0}, {4, 1, 0, 2, 0}};
const ZoneRule kUtc{};

// A zone rule in force for as long as it lives.
class ScopedZoneRule {
public:
    explicit ScopedZoneRule(const ZoneRule& rule) { platform::overrideTimeZone(rule); }
    ~ScopedZoneRule() { platform::overrideTimeZone(std::nullopt); }
    ScopedZoneRule(const ScopedZoneRule&) = delete;
    ScopedZoneRule& operator=(const ScopedZoneRule&) = delete;
};

}  // namespace

TEST(LocalTimeRuleTest, ConvertsByTheRuleOfTheStampedDateIncludingGapsAndRepeatedHoursAndBack)
{
    struct Case {
        const char* zone;
        const ZoneRule& rule;
        StampFields local;
        std::int64_t utc;
        StampFields shows{};  // the local time the instant shows, where it is not `local`
    };
    const Case cases[] = {
        {"Berlin", kBerlin, {2024, 1, 15, 12, 0, 0}, utcSeconds(2024, 1, 15, 11, 0, 0)},    // winter: +1
        {"Berlin", kBerlin, {2024, 7, 15, 12, 0, 0}, utcSeconds(2024, 7, 15, 10, 0, 0)},    // summer: +2
        {"Berlin", kBerlin, {2024, 3, 31, 1, 58, 0}, utcSeconds(2024, 3, 31, 0, 58, 0)},    // before the gap
        {"Berlin", kBerlin, {2024, 3, 31, 2, 30, 0}, utcSeconds(2024, 3, 31, 1, 30, 0), {2024, 3, 31, 3, 30, 0}},  // gap
        {"Berlin", kBerlin, {2024, 3, 31, 3, 0, 0}, utcSeconds(2024, 3, 31, 1, 0, 0)},      // after the gap
        {"Berlin", kBerlin, {2024, 10, 27, 2, 0, 0}, utcSeconds(2024, 10, 27, 0, 0, 0)},    // twice: summer
        {"Berlin", kBerlin, {2024, 10, 27, 2, 30, 0}, utcSeconds(2024, 10, 27, 0, 30, 0)},  // twice: summer
        {"Berlin", kBerlin, {2024, 10, 27, 3, 0, 0}, utcSeconds(2024, 10, 27, 2, 0, 0)},
        {"Berlin", kBerlin, {2099, 7, 1, 12, 0, 0}, utcSeconds(2099, 7, 1, 10, 0, 0)},
        {"New York", kNewYork, {2024, 3, 10, 2, 30, 0}, utcSeconds(2024, 3, 10, 7, 30, 0), {2024, 3, 10, 3, 30, 0}},  // gap
        {"New York", kNewYork, {2024, 11, 3, 1, 30, 0}, utcSeconds(2024, 11, 3, 5, 30, 0)},  // twice: summer
        {"New York", kNewYork, {2024, 12, 24, 18, 0, 0}, utcSeconds(2024, 12, 24, 23, 0, 0)},
        {"Lord Howe", kLordHowe, {2024, 10, 6, 2, 15, 0}, utcSeconds(2024, 10, 5, 15, 45, 0), {2024, 10, 6, 2, 45, 0}},  // half-hour gap
        {"Lord Howe", kLordHowe, {2024, 4, 7, 1, 45, 0}, utcSeconds(2024, 4, 6, 14, 45, 0)},    // half-hour twice
        {"UTC", kUtc, {2024, 3, 31, 2, 30, 0}, utcSeconds(2024, 3, 31, 2, 30, 0)},
    };
    for (const Case& k : cases) {
        ScopedZoneRule zone(k.rule);
        EXPECT_EQ(platform::instantOfLocalTime(k.local), k.utc) << k.zone << " " << testing_support::stampText(k.local);
        const StampFields shows = k.shows.year ? k.shows : k.local;
        EXPECT_EQ(platform::localTimeOfInstant(k.utc), shows) << k.zone << " " << testing_support::stampText(k.local);
    }
}

TEST(LocalTimeRuleTest, TheSameLocalTimeFollowsAChangedRule)
{
    const StampFields noon{2024, 7, 15, 12, 0, 0};
    {
        ScopedZoneRule zone(kBerlin);
        EXPECT_EQ(platform::instantOfLocalTime(noon), utcSeconds(2024, 7, 15, 10, 0, 0));
    }
    {
        ScopedZoneRule zone(kNewYork);
        EXPECT_EQ(platform::instantOfLocalTime(noon), utcSeconds(2024, 7, 15, 16, 0, 0));
    }
}

// The chosen value becomes an instant by the stamp's rules (two seconds, 1980 to 2099, a time in
// the gap after it), and an instant becomes the value of the local time it shows, to the second.
TEST(LocalTimeRuleTest, ChosenValuesAndInstantsByTheZoneRule)
{
    using testing_support::dateTimeValue;
    ScopedZoneRule zone(kBerlin);
    struct Case {
        const char* what;
        double chosen;
        std::optional<std::int64_t> instant;
    };
    const Case cases[] = {
        {"winter", dateTimeValue({2024, 1, 15, 12, 0, 0}), utcSeconds(2024, 1, 15, 11, 0, 0)},
        {"summer, odd second", dateTimeValue({2024, 7, 15, 12, 0, 59, 999}), utcSeconds(2024, 7, 15, 10, 0, 58)},
        {"in the gap", dateTimeValue({2024, 3, 31, 2, 30, 0}), utcSeconds(2024, 3, 31, 1, 30, 0)},
        {"the hour passed twice: the summer one", dateTimeValue({2024, 10, 27, 2, 30, 0}), utcSeconds(2024, 10, 27, 0, 30, 0)},
        {"1979", dateTimeValue({1979, 12, 31, 23, 59, 58}), std::nullopt},
        {"2100", dateTimeValue({2100, 1, 1}), std::nullopt},
        {"nothing chosen", 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::instantOfDateTime(c.chosen), c.instant) << c.what;

    struct Back {
        std::int64_t instant;
        testing_support::LocalDateTime shows;
    };
    const Back backs[] = {
        {utcSeconds(2024, 1, 15, 11, 0, 0), {2024, 1, 15, 12, 0, 0}},
        {utcSeconds(2024, 7, 15, 10, 0, 59), {2024, 7, 15, 12, 0, 59}},  // odd seconds are kept
        {utcSeconds(2024, 10, 27, 1, 30, 0), {2024, 10, 27, 2, 30, 0}},  // the second 02:30
        {utcSeconds(1969, 12, 31, 22, 0, 0), {1969, 12, 31, 23, 0, 0}},
        {utcSeconds(2150, 6, 1, 10, 0, 0), {2150, 6, 1, 12, 0, 0}},
    };
    for (const Back& b : backs)
        EXPECT_EQ(platform::dateTimeValueOfInstant(b.instant), dateTimeValue(b.shows)) << b.instant;
}
