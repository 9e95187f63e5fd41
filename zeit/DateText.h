#pragma once
// A date-time value as the regional settings write it, for the dialog's caption, the status line
// and the stamped time's text.

#include <QDate>
#include <QString>
#include <QTime>
#include <utility>

namespace zeit {

// A date-time value taken apart into its local date and time of day (to the millisecond); both
// invalid for a value outside the years 1 to 9999.
std::pair<QDate, QTime> decodeDateTime(double value);
// The value as the regional settings write it: the date, and the time unless it is 00:00:00.
QString dateTimeText(double value);

}  // namespace zeit
