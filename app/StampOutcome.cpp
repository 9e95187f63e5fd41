/*
 * Turns the counts and names gathered during a stamping command or its undo into German status
 * lines and messages. While a command runs, refused and leftWithoutDate collect failures; the text
 * methods afterwards only read them. Status lines are joined from counted clauses, and messages
 * share one layout of headline, names and remainder.
 */
#include "StampOutcome.h"
#include "shell/NameText.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>

namespace app {

namespace {

QString shownName(const std::string& name)
{
    return shell::nameText(name);
}

// Clauses such as "geändert", "nicht geändert" with their counts: the first says "Datei" or
// "Dateien", the others give the number alone; clauses with a count of 0 are left out.
QString countedClauses(const std::vector<std::pair<std::size_t, QString>>& clauses)
{
    QStringList parts;
    for (const auto& [count, clause] : clauses) {
        if (count == 0)
            continue;
        // The noun goes to the first clause that is kept, not the first one passed in: counts 0, 2
        // and 1 can give "2 Dateien ohne Aufnahmedatum, 1 nicht geändert".
        parts << (parts.isEmpty() ? filesText(count) : countText(count)) + QLatin1Char(' ') + clause;
    }
    return parts.join(QStringLiteral(", "));
}

}  // namespace

QString countText(std::size_t count)
{
    // The locale is fixed so that grouping does not follow the user's system settings; the cast
    // selects one toString overload whatever type size_t is.
    return QLocale(QLocale::German, QLocale::Germany).toString(static_cast<qulonglong>(count));
}

QString filesText(std::size_t count)
{
    return countText(count) + (count == 1 ? QStringLiteral(" Datei") : QStringLiteral(" Dateien"));
}

QString foldersText(std::size_t count)
{
    // "Ordner" is the same in singular and plural here, so the count needs no case.
    return countText(count) + QStringLiteral(" Ordner");
}

QString inFoldersText(std::size_t count)
{
    return QStringLiteral("in ") + countText(count) + (count == 1 ? QStringLiteral(" Ordner") : QStringLiteral(" Ordnern"));
}

QString namedFilesMessage(const QString& headline, const std::vector<std::string>& firstNames, std::size_t total)
{
    QString text = headline;
    // Callers may pass a list already cut to kNamesShown or a complete one, so the limit is
    // applied here too. With 12 files and 5 names, five lines are followed by "und 7 weitere".
    const std::size_t shown = std::min({firstNames.size(), kNamesShown, total});
    for (std::size_t i = 0; i < shown; ++i)
        text += QLatin1Char('\n') + shownName(firstNames[i]);
    if (total > shown)
        text += QStringLiteral("\nund %1 weitere").arg(countText(total - shown));
    return text;
}

void StampOutcome::refused(const std::string& name)
{
    // The count rises even when the name is no longer kept, since the texts work out "weitere" as
    // the count minus the names held.
    ++notChanged;
    if (firstRefused.size() < kNamesShown)
        firstRefused.push_back(name);
}

void StampOutcome::leftWithoutDate(const std::string& name)
{
    ++withoutDate;
    if (firstWithoutDate.size() < kNamesShown)
        firstWithoutDate.push_back(name);
}

QString StampOutcome::statusText() const
{
    QString notChangedClause = QStringLiteral("nicht geändert");
    if (skippedAll && !firstRefused.empty()) {
        QStringList names;
        for (const std::string& name : firstRefused)
            names << shownName(name);
        // With 8 refused and 5 names kept, the last name becomes "e und 3 weitere" and stays
        // inside the parentheses. back() needs a name in the list, which the check on firstRefused
        // provides.
        if (notChanged > firstRefused.size())
            names.back() += QStringLiteral(" und %1 weitere").arg(countText(notChanged - firstRefused.size()));
        notChangedClause += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    QString text = countedClauses({{changed, changedClause},
                                   {withoutDate, QStringLiteral("ohne Aufnahmedatum")},
                                   {notChanged, notChangedClause},
                                   {notTried, QStringLiteral("nach Abbrechen unverändert")}});
    if (text.isEmpty())
        return QStringLiteral("Keine Datei geändert");
    // Only files that were stamped are recorded for undo, so the hint would promise nothing if
    // none had changed.
    if (changed > 0)
        text += QStringLiteral(" – Strg+Z nimmt zurück");
    return text;
}

QString StampOutcome::skippedMessage() const
{
    return namedFilesMessage(filesText(notChanged) + QStringLiteral(" nicht geändert"), firstRefused, notChanged);
}

QString StampOutcome::withoutDateMessage() const
{
    return namedFilesMessage(filesText(withoutDate) + QStringLiteral(" ohne lesbares Aufnahmedatum, nicht geändert"),
                             firstWithoutDate, withoutDate);
}

QString UndoOutcome::statusText() const
{
    QString text = countedClauses({{reset, QStringLiteral("zurückgesetzt")},
                                   {notReset, QStringLiteral("nicht zurückgesetzt")},
                                   {notTried, QStringLiteral("nach Abbrechen noch nicht zurückgesetzt")}});
    if (text.isEmpty())
        return QStringLiteral("Nichts zurückzunehmen");
    // A stopped takeBack keeps the untried files for its next call. Those counted in notReset are
    // dropped from the record, so they do not bring up this hint.
    if (notTried > 0)
        text += QStringLiteral(" – Strg+Z setzt sie zurück");
    return text;
}

}  // namespace app
