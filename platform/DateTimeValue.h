#pragma once
// The program's date-time value: days since 30 December 1899, the fraction of a day the time of
// day, as a local calendar date and time. Its fields and back, and which fields are valid ones.

#include <cstdint>
#include <optional>

namespace platform {

// A calendar date (Gregorian, also before 1582) and a time of day to the millisecond.
struct DateTimeFields {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    bool operator==(const DateTimeFields&) const = default;
};

// A date that exists, in the years 1 to 9999 a date-time value is read in.
bool isValidDate(int year, int month, int day);
// Hour 0 to 23, minute and second 0 to 59, millisecond 0 to 999.
bool isValidTimeOfDay(int hour, int minute, int second, int millisecond = 0);

// Days from 30 December 1899 to a date (negative before it). Exact for every date; a day past the
// month's end counts on into the next month.
std::int64_t daysSince1899(int year, int month, int day);

// The value of fields: the days, plus the time of day as the fraction of 86 400 000 ms. The
// fields are not checked.
double dateTimeValueOf(const DateTimeFields& fields);

// The fields of a value, rounded to the millisecond; nullopt for a value that is not finite or
// whose date lies outside the years 1 to 9999.
std::optional<DateTimeFields> dateTimeFieldsOf(double value);

}  // namespace platform
