#include "DateText.h"

#include "platform/DateTimeValue.h"
#include "texts/RegionalSettings.h"

#include <optional>

namespace zeit {

std::pair<QDate, QTime> decodeDateTime(double value)
{
    const std::optional<platform::DateTimeFields> f = platform::dateTimeFieldsOf(value);
    if (!f)
        return {QDate(), QTime()};
    return {QDate(f->year, f->month, f->day), QTime(f->hour, f->minute, f->second, f->millisecond)};
}

QString dateTimeText(double value)
{
    const auto [date, time] = decodeDateTime(value);
    const texts::RegionalSettings& regional = texts::RegionalSettings::current();
    QString text = regional.formatDate(date);
    if (time != QTime(0, 0))
        text += ' ' + regional.formatTime(time);
    return text;
}

}  // namespace zeit
