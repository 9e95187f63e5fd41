#pragma once
// Reads a date-time text such as "15.6.1997 14:30:25" into a date-time value (days since
// 30 December 1899, the fraction the time of day).

#include <string>

namespace zeit {

// Which number of a date is the day, the month and the year.
enum class DateOrder { DayMonthYear, YearMonthDay, MonthDayYear };

struct DateTimeConventions {
    char dateSeparator = '.';
    char timeSeparator = ':';
    DateOrder order = DateOrder::DayMonthYear;
};

// Reads `text` (UTF-8) by the conventions; throws ui::EConvertError
// "'<text>' ist kein gültiges Datum und Zeit" when it does not read.
double readDateTime(const std::string& text, const DateTimeConventions& conventions = {});

}  // namespace zeit
