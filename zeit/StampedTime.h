#pragma once
// The chosen date-time value as a file will show it once stamped.

#include <QString>

namespace zeit {

// The date and time of day a file stamped with `value` shows, as the regional settings write it
// (the time left out at 00:00:00): to the two seconds a file stamp holds, and for a time the zone
// skips (the spring gap) the time it is moved to, marked with the time that does not exist:
// "31.03.2024 03:30:00 (02:30 gibt es nicht)". A value outside the stamp's years is shown as it is.
QString stampedTimeText(double value);

}  // namespace zeit
