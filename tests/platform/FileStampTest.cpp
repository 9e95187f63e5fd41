/*
 * Checks the packed file stamp and the step from local time to an instant. A day value is turned
 * into a stamp by fileStampFromDateTime and read back by unpackFileStamp, so the tables show what
 * survives the format: even seconds, and years from 1980 to 2099. Values outside that range give
 * kZeroStamp, which unpacks to nothing. The last test sends StampFields through instantOfLocalTime
 * under several named zones and compares the result with seconds in UTC.
 */
#include "StampTestSupport.h"
#include "platform/FileStamp.h"
#include "platform/LocalTime.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using platform::FileStamp;
using platform::StampFields;
using testing_support::dateTimeValue;
using testing_support::LocalDateTime;
using testing_support::ScopedTimeZone;
using testing_support::utcSeconds;

namespace {

// The words "no date" stand for an empty optional. The first test also branches on this text, so
// the tables and this function must keep the same wording.
std::string text(const std::optional<StampFields>& f)
{
    if (!f)
        return "no date";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", f->year, f->month, f->day, f->hour,
                  f->minute, f->second);
    return buffer;
}

}  // namespace

TEST(FileStampTest, DateTimeValueBecomesAStampAtTwoSecondsWithinTheStampYears)
{
    struct Case {
        LocalDateTime chosen;
        const char* stamped;  // as read back from the stamp
    };
    const Case cases[] = {
        {{2024, 5, 17, 14, 7, 59}, "2024-05-17 14:07:58"},       // odd second down
        {{2024, 5, 17, 14, 7, 58}, "2024-05-17 14:07:58"},
        {{2024, 5, 17, 14, 7, 58, 999}, "2024-05-17 14:07:58"},  // milliseconds dropped, not rounded
        {{2024, 5, 17, 12, 30, 45}, "2024-05-17 12:30:44"},
        {{2024, 2, 29, 0, 0, 1}, "2024-02-29 00:00:00"},
        {{1980, 1, 1, 0, 0, 0}, "1980-01-01 00:00:00"},
        {{2099, 12, 31, 23, 59, 58}, "2099-12-31 23:59:58"},
        {{2099, 12, 31, 23, 59, 59, 999}, "2099-12-31 23:59:58"},
        {{1979, 12, 31, 23, 59, 59, 999}, "no date"},
        {{2100, 1, 1, 0, 0, 0}, "no date"},
        {{1899, 12, 30, 0, 0, 0}, "no date"},  // the value 0: nothing chosen
        {{1601, 1, 1, 12, 0, 0}, "no date"},
    };
    for (const Case& k : cases) {
        const double value = dateTimeValue(k.chosen);
        const FileStamp stamp = platform::fileStampFromDateTime(value);
        EXPECT_EQ(text(platform::unpackFileStamp(stamp)), k.stamped) << value;
        // An empty result could also come from a nonzero stamp with an impossible date, so refused
        // rows compare the raw stamp as well.
        if (std::string(k.stamped) == "no date") {
            EXPECT_EQ(stamp, platform::kZeroStamp) << value;
        }
    }
    // The two ends in the raw format: date in the upper half, time in the lower.
    EXPECT_EQ(platform::fileStampFromDateTime(dateTimeValue({1980, 1, 1})), 0x00210000u);
    // The date half 0xEF9F holds 119 years after 1980, month 12 and day 31. The time half 0xBF7D
    // holds hour 23, minute 59 and 29 units of two seconds, which is second 58.
    EXPECT_EQ(platform::fileStampFromDateTime(dateTimeValue({2099, 12, 31, 23, 59, 58})), 0xEF9FBF7Du);
}

TEST(FileStampTest, RoundingToTheMillisecondCanCarryIntoTheNextDayAndYear)
{
    const double tenthMs = 0.1 / 86'400'000.0;
    const double sixTenthsMs = 0.6 / 86'400'000.0;
    struct Case {
        double value;
        const char* stamped;
    };
    // The value is rounded to the millisecond first, then cut to an even second and checked for
    // its year. One day after 2024-12-31 less 0.1 ms therefore becomes midnight of 2025, while
    // less 0.6 ms it is 23:59:59.999, stamped as second 58.
    const Case cases[] = {
        {dateTimeValue({2024, 12, 31}) + 1 - tenthMs, "2025-01-01 00:00:00"},         // within half a ms of midnight
        {dateTimeValue({2024, 12, 31}) + 1 - sixTenthsMs, "2024-12-31 23:59:58"},     // only to 23:59:59.999
        {dateTimeValue({1980, 1, 1}) - tenthMs, "1980-01-01 00:00:00"},               // 1979 rounds into 1980
        {dateTimeValue({2100, 1, 1}) - tenthMs, "no date"},                           // 2099 rounds into 2100
        {-1.5, "no date"},
        {std::numeric_limits<double>::quiet_NaN(), "no date"},
        {std::numeric_limits<double>::infinity(), "no date"},
        {1e300, "no date"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(text(platform::unpackFileStamp(platform::fileStampFromDateTime(k.value))), k.stamped) << k.value;
}

TEST(FileStampTest, StampsThatNameNoRealDateAreRejected)
{
    struct Case {
        StampFields fields;
        bool valid;
    };
    // The bad values still fit the bits of their fields: month 13 fits in four bits, hour 24 in
    // five, minute 60 in six, and second 60 is stored as 30 in five. A range check has to catch
    // them, since the packing alone would not.
    const Case cases[] = {
        {{2024, 2, 29, 23, 59, 58}, true},
        {{2023, 2, 29, 12, 0, 0}, false},
        {{2024, 4, 31, 12, 0, 0}, false},
        {{2024, 0, 10, 12, 0, 0}, false},
        {{2024, 13, 10, 12, 0, 0}, false},
        {{2024, 1, 0, 12, 0, 0}, false},
        {{2024, 1, 1, 24, 0, 0}, false},
        {{2024, 1, 1, 23, 60, 0}, false},
        {{2024, 1, 1, 23, 59, 60}, false},
        {{2100, 1, 1, 0, 0, 0}, false},  // the format reaches 2107, the stamp's years end with 2099
    };
    for (const Case& k : cases)
        EXPECT_EQ(platform::unpackFileStamp(platform::packFileStamp(k.fields)).has_value(), k.valid) << text(k.fields);
    // The tests above take kZeroStamp as the mark of a refused value, so it must never read back
    // as a date.
    EXPECT_FALSE(platform::unpackFileStamp(platform::kZeroStamp));
}

TEST(LocalTimeTest, ConvertsWithTheOffsetOfTheStampedDateIncludingGapsAndRepeatedHours)
{
    struct Case {
        const char* zone;
        StampFields local;
        std::int64_t utc;
    };
    // Where the clock changes, the offset in force before the change applies. In the gap, Berlin's
    // 02:30 at +1 is 01:30 UTC, which a clock there shows as 03:30; in the repeated hour, 02:30 at
    // +2 is 00:30 UTC, the first of the two. Different local times can thus give one instant:
    // 02:00 and 03:00 on 31 March are both 01:00 UTC.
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
        // Set before the conversion and destroyed at the end of the pass, so the zone of one row
        // lasts no longer than that row.
        ScopedTimeZone zone(k.zone);
        EXPECT_EQ(platform::instantOfLocalTime(k.local), k.utc) << k.zone << " " << text(k.local);
    }
}
