#include "RegionalSettings.h"

#include <optional>

namespace texts {

namespace {

std::optional<RegionalSettings>& installed()
{
    static std::optional<RegionalSettings> settings;
    return settings;
}

QChar firstSeparator(const QString& pattern, QChar fallback)
{
    for (QChar c : pattern)
        if (!c.isLetter() && c != '\'')
            return c;
    return fallback;
}

}  // namespace

RegionalSettings RegionalSettings::german()
{
    RegionalSettings s;
    s.shortDayNames = {QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"), QStringLiteral("Do"),
                       QStringLiteral("Fr"), QStringLiteral("Sa"), QStringLiteral("So")};
    s.locale = QLocale(QLocale::German, QLocale::Germany);
    return s;
}

RegionalSettings RegionalSettings::fromLocale(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return german();
    RegionalSettings s;
    s.locale = locale;
    s.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year is ambiguous on a file stamp: always show four digits.
    if (!s.shortDateFormat.contains(QStringLiteral("yyyy")))
        s.shortDateFormat.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    s.dateSeparator = firstSeparator(s.shortDateFormat, '.');
    const QString time = locale.timeFormat(QLocale::ShortFormat);
    s.timeSeparator = firstSeparator(time, ':');
    const bool twelveHour = time.contains(QLatin1Char('a'), Qt::CaseInsensitive);
    const bool leadingZero = time.contains(twelveHour ? QStringLiteral("hh") : QStringLiteral("HH")) ||
                             time.contains(QStringLiteral("hh"));
    QString hour = twelveHour ? (leadingZero ? QStringLiteral("hh") : QStringLiteral("h"))
                              : (leadingZero ? QStringLiteral("HH") : QStringLiteral("H"));
    s.longTimeFormat = hour + s.timeSeparator + QStringLiteral("mm") + s.timeSeparator + QStringLiteral("ss");
    if (twelveHour)
        s.longTimeFormat += QStringLiteral(" AP");
    for (int day = 1; day <= 7; ++day)
        s.shortDayNames << locale.dayName(day, QLocale::ShortFormat);
    return s;
}

const RegionalSettings& RegionalSettings::current()
{
    std::optional<RegionalSettings>& s = installed();
    if (!s)
        s = fromLocale(QLocale::system());
    return *s;
}

void RegionalSettings::setCurrent(const RegionalSettings& settings)
{
    installed() = settings;
}

void RegionalSettings::resetToSystem()
{
    installed().reset();
}

QString RegionalSettings::formatDate(const QDate& date) const
{
    return locale.toString(date, shortDateFormat);
}

QString RegionalSettings::formatTime(const QTime& time) const
{
    return locale.toString(time, longTimeFormat);
}

}  // namespace texts
