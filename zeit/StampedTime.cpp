#include "StampedTime.h"

#include "DateText.h"
#include "platform/FileStamp.h"
#include "platform/LocalTime.h"
#include "texts/RegionalSettings.h"

namespace zeit {

QString stampedTimeText(double value)
{
    const std::optional<platform::StampFields> chosen = platform::unpackFileStamp(platform::fileStampFromDateTime(value));
    if (!chosen)
        return dateTimeText(value);
    const platform::StampFields shown = platform::localTimeOfInstant(platform::instantOfLocalTime(*chosen));
    const QDate date(shown.year, shown.month, shown.day);
    const QTime time(shown.hour, shown.minute, shown.second);
    const texts::RegionalSettings& regional = texts::RegionalSettings::current();
    QString text = regional.formatDate(date);
    if (time != QTime(0, 0))
        text += ' ' + regional.formatTime(time);
    if (shown != *chosen)
        text += QStringLiteral(" (%1 gibt es nicht)").arg(QTime(chosen->hour, chosen->minute).toString(QStringLiteral("HH:mm")));
    return text;
}

}  // namespace zeit
