#pragma once
// The regional date and time settings the forms format with: from the system's locale, German
// values for the C and POSIX locales, replaceable in tests.

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTime>

namespace texts {

struct RegionalSettings {
    QChar dateSeparator = '.';
    QChar timeSeparator = ':';
    QString shortDateFormat = QStringLiteral("dd.MM.yyyy");  // Qt date pattern
    QString longTimeFormat = QStringLiteral("HH:mm:ss");     // Qt time pattern
    QStringList shortDayNames;  // abbreviated weekday names, Monday first
    QLocale locale = QLocale::c();

    // German values: the defaults above with "Mo".."So".
    static RegionalSettings german();
    // Read from a locale; the C and POSIX locales give the German values.
    static RegionalSettings fromLocale(const QLocale& locale);

    // The settings in force: from the system's locale unless a test installed others.
    static const RegionalSettings& current();
    static void setCurrent(const RegionalSettings& settings);
    static void resetToSystem();

    QString formatDate(const QDate& date) const;
    QString formatTime(const QTime& time) const;
};

}  // namespace texts
