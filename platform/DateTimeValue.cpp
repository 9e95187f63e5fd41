/*
 * Converts between calendar fields and a day count with a fraction, using whole-number arithmetic
 * for the calendar part. Both directions count years from 1 March in eras of 400 years (146097
 * days), so the leap day falls at the end of a year. The constants of the two conversions must
 * change together, or a round trip no longer gives the same date.
 */
#include "DateTimeValue.h"

#include <cmath>

namespace platform {

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// 1 January 0001 and 31 December 9999 as day numbers of the value.
constexpr std::int64_t kFirstDay = -693'593;
constexpr std::int64_t kLastDay = 2'958'465;
// Day numbers of the value count from 1899-12-30, the civil algorithm's from 1970-01-01.
constexpr std::int64_t kDaysFrom1899To1970 = 25'569;

}  // namespace

bool isValidDate(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= lengths[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool isValidTimeOfDay(int hour, int minute, int second, int millisecond)
{
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 && millisecond >= 0 &&
           millisecond <= 999;
}

std::int64_t daysSince1899(int year, int month, int day)
{
    // Days from the civil date to 1970-01-01 (eras of 400 years), then shifted to 1899-12-30.
    const std::int64_t y = month <= 2 ? year - 1 : year;
    // Division truncates towards zero, so negative years are shifted by 399 to round down and keep
    // yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of the year from 1 March, which is 0. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306
    // and doe 135080; the sum comes to 25569.
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + kDaysFrom1899To1970;
}

double dateTimeValueOf(const DateTimeFields& f)
{
    const double ms = ((f.hour * 60.0 + f.minute) * 60.0 + f.second) * 1000.0 + f.millisecond;
    return static_cast<double>(daysSince1899(f.year, f.month, f.day)) + ms / static_cast<double>(kMsPerDay);
}

std::optional<DateTimeFields> dateTimeFieldsOf(double value)
{
    // The bound also keeps the millisecond count well inside 64 bits.
    if (!std::isfinite(value) || value < kFirstDay - 1 || value > kLastDay + 1)
        return std::nullopt;
    // Rounding before the split lets a carry reach the date: 1.9999999999 becomes 172800000 ms,
    // midnight of day 2, not 23:59:59.1000.
    const std::int64_t ms = std::llround(value * static_cast<double>(kMsPerDay));
    std::int64_t days = ms / kMsPerDay;
    std::int64_t msOfDay = ms % kMsPerDay;
    // A negative remainder borrows a day: -0.25 gives day -1 and 64800000 ms, so 18:00 on 29
    // December 1899.
    if (msOfDay < 0) {
        --days;
        msOfDay += kMsPerDay;
    }
    // The first check leaves a day of slack on each side; this one is exact, and also catches a
    // last day rounded up to the next midnight.
    if (days < kFirstDay || days > kLastDay)
        return std::nullopt;
    // The civil date of a day number, the inverse of daysSince1899.
    const std::int64_t z = days - kDaysFrom1899To1970 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March as 0, so 9 is December and 10 is January, which already belongs to
    // the next calendar year.
    const std::int64_t mp = (5 * doy + 2) / 153;
    DateTimeFields f;
    f.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    f.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    f.year = static_cast<int>(yoe + era * 400 + (f.month <= 2 ? 1 : 0));
    const int msInDay = static_cast<int>(msOfDay);
    f.hour = msInDay / 3'600'000;
    f.minute = msInDay / 60'000 % 60;
    f.second = msInDay / 1000 % 60;
    f.millisecond = msInDay % 1000;
    return f;
}

}  // namespace platform
