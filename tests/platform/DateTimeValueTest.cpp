/*
 * Pins the conversion between calendar fields and a double that counts days from 1899-12-30, with
 * the time of day as a fraction of a day. A table is checked in both directions, then the whole
 * days of a 400-year stretch go to fields and back to their day number. Further tables cover
 * rounding to the millisecond, the limits at years 1 and 9999, and the validity rules for dates
 * and times. Fields are compared as text, so a refusal and a wrong date both read plainly in a
 * failure.
 */
#include "platform/DateTimeValue.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using platform::DateTimeFields;
using platform::dateTimeFieldsOf;
using platform::dateTimeValueOf;

namespace {

// An empty optional becomes "none", which no formatted date can equal, so a table can expect a
// refusal as plain text.
std::string text(const std::optional<DateTimeFields>& f)
{
    if (!f)
        return "none";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", f->year, f->month, f->day, f->hour,
                  f->minute, f->second, f->millisecond);
    return buffer;
}

// One millisecond as a fraction of a day. Multiples of 0.4 and 0.6 fall on either side of the
// rounding point.
constexpr double kMs = 1.0 / 86'400'000.0;

}  // namespace

// Fields and value agree both ways over the whole range, across leap days, the Gregorian
// century rules and the days before the value's zero.
TEST(DateTimeValue, FieldsAndValueAgreeBothWays)
{
    struct Case {
        DateTimeFields fields;
        double value;
    };
    const Case cases[] = {
        {{1899, 12, 30, 0, 0, 0, 0}, 0},
        {{1899, 12, 29, 18, 0, 0, 0}, -0.25},   // before zero too the time is added to the day
        {{1900, 3, 1, 0, 0, 0, 0}, 61},         // 1900 has no 29 February
        {{2000, 2, 29, 12, 0, 0, 0}, 36585.5},  // 2000 has one
        {{1997, 6, 15, 14, 30, 25, 0}, 35596 + (14 * 3600 + 30 * 60 + 25) / 86400.0},
        {{2024, 5, 17, 23, 59, 59, 999}, 45429 + 86'399'999 * kMs},
        {{1, 1, 1, 0, 0, 0, 0}, -693593},
        {{9999, 12, 31, 23, 59, 59, 0}, 2958465 + 86399 / 86400.0},
    };
    for (const Case& c : cases) {
        // 1e-9 of a day is about 0.09 ms: wide enough for the spacing of doubles near 2958465, yet
        // well below one millisecond.
        EXPECT_NEAR(dateTimeValueOf(c.fields), c.value, 1e-9) << text(c.fields);
        EXPECT_EQ(text(dateTimeFieldsOf(c.value)), text(c.fields)) << c.value;
    }
    // Every day of four centuries comes back as the date it was made from.
    for (int days = -36525; days < 146097 - 36525; ++days) {
        // The loop covers 146097 days, which is 400 * 365 + 97 leap days, one full Gregorian
        // cycle.
        const auto f = dateTimeFieldsOf(days);
        ASSERT_TRUE(f) << days;
        ASSERT_EQ(platform::daysSince1899(f->year, f->month, f->day), days);
        ASSERT_TRUE(platform::isValidDate(f->year, f->month, f->day)) << text(f);
    }
}

TEST(DateTimeValue, RoundsToTheMillisecondAndKeepsToTheYearsItHolds)
{
    struct Case {
        double value;
        const char* fields;
    };
    // Rounding comes before the check of the year: 0.4 ms before year 1 still counts as year 1,
    // while 0.4 ms before year 10000 is already refused.
    const Case cases[] = {
        {45292 - 0.4 * kMs, "2024-01-01 00:00:00.000"},  // rounds up into the next day
        {45292 - 0.6 * kMs, "2023-12-31 23:59:59.999"},
        {-693593 - 0.4 * kMs, "0001-01-01 00:00:00.000"},
        {-693593 - 0.6 * kMs, "none"},  // year 0
        {2958466 - 0.6 * kMs, "9999-12-31 23:59:59.999"},
        {2958466 - 0.4 * kMs, "none"},  // year 10000
        {1e300, "none"},
        {-1e300, "none"},
        {std::numeric_limits<double>::quiet_NaN(), "none"},
        {std::numeric_limits<double>::infinity(), "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(dateTimeFieldsOf(c.value)), c.fields) << c.value;
}

TEST(DateTimeValue, ValidityRules)
{
    struct Case {
        int year, month, day;
        bool valid;
    };
    const Case dates[] = {
        {2024, 2, 29, true},  {2023, 2, 29, false}, {1900, 2, 29, false}, {2000, 2, 29, true},
        {1997, 4, 31, false}, {1997, 12, 31, true}, {1997, 13, 1, false}, {1997, 0, 1, false},
        {1997, 1, 0, false},  {1, 1, 1, true},      {0, 12, 31, false},   {9999, 12, 31, true},
        {10000, 1, 1, false}, {-1, 1, 1, false},
    };
    for (const Case& c : dates)
        EXPECT_EQ(platform::isValidDate(c.year, c.month, c.day), c.valid) << c.year << '-' << c.month << '-' << c.day;
    EXPECT_TRUE(platform::isValidTimeOfDay(0, 0, 0));
    EXPECT_TRUE(platform::isValidTimeOfDay(23, 59, 59, 999));
    // Each row breaks a single field and leaves the others at zero, so a missing check cannot hide
    // behind another one.
    for (const auto& [h, m, s, ms] : {std::array{24, 0, 0, 0}, std::array{0, 60, 0, 0}, std::array{0, 0, 60, 0},
                                      std::array{0, 0, 0, 1000}, std::array{-1, 0, 0, 0}, std::array{0, 0, -1, 0}})
        EXPECT_FALSE(platform::isValidTimeOfDay(h, m, s, ms)) << h << ':' << m << ':' << s << '.' << ms;
}
