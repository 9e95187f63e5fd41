#include "StampTexts.h"

#include "platform/Errors.h"
#include "texts/NameText.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>

namespace app {

namespace {

QString shownName(const std::string& name)
{
    return texts::nameText(name);
}

// Clauses such as "geändert", "nicht geändert" with their counts: the first says "Datei" or
// "Dateien", the others give the number alone; clauses with a count of 0 are left out.
QString countedClauses(const std::vector<std::pair<std::size_t, QString>>& clauses)
{
    QStringList parts;
    for (const auto& [count, clause] : clauses) {
        if (count == 0)
            continue;
        parts << (parts.isEmpty() ? filesText(count) : countText(count)) + QLatin1Char(' ') + clause;
    }
    return parts.join(QStringLiteral(", "));
}

}  // namespace

QString countText(std::size_t count)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(static_cast<qulonglong>(count));
}

QString filesText(std::size_t count)
{
    return countText(count) + (count == 1 ? QStringLiteral(" Datei") : QStringLiteral(" Dateien"));
}

QString foldersText(std::size_t count)
{
    return countText(count) + QStringLiteral(" Ordner");
}

QString inFoldersText(std::size_t count)
{
    return QStringLiteral("in ") + countText(count) + (count == 1 ? QStringLiteral(" Ordner") : QStringLiteral(" Ordnern"));
}

QString namedFilesMessage(const QString& headline, const std::vector<std::string>& firstNames, std::size_t total,
                          Named named)
{
    QString text = headline;
    const std::size_t shown = std::min({firstNames.size(), kNamesShown, total});
    for (std::size_t i = 0; i < shown; ++i)
        text += QLatin1Char('\n') + shownName(firstNames[i]);
    if (total > shown) {
        const bool oneFolder = named == Named::Folders && total - shown == 1;
        text += QStringLiteral("\nund %1 %2").arg(countText(total - shown),
                                                 oneFolder ? QStringLiteral("weiterer") : QStringLiteral("weitere"));
    }
    return text;
}

QString undoHintText(std::size_t files, const QString& label)
{
    return QStringLiteral("Strg+Z nimmt „%1 %2“ zurück").arg(filesText(files), label);
}

QString stampRefusalReason(int error)
{
    namespace e = platform::error;
    switch (error) {
    case e::AccessDenied:
        return QStringLiteral("schreibgeschützt");
    case e::NotPermitted:
        return QStringLiteral("keine Berechtigung");
    case e::NotFound:
        return QStringLiteral("nicht mehr vorhanden");
    case e::IsDirectory:
    case e::NotDirectory:
    case e::InvalidArgument:
        return QStringLiteral("keine gewöhnliche Datei");
    case e::ReadOnlyVolume:
        return QStringLiteral("Datenträger schreibgeschützt");
    case e::Unchangeable:
        return QStringLiteral("unveränderlich");
    case e::Stale:
        return QStringLiteral("seit der Anzeige ersetzt");
    case e::Busy:
        return QStringLiteral("von einem anderen Programm belegt");
    case e::OutOfRange:
        return QStringLiteral("Zeit außerhalb des Möglichen");
    case e::NotStored:
        return QStringLiteral("Zeit vom Datenträger nicht übernommen");
    case e::BeyondVolume:
        return QStringLiteral("Zeit außerhalb dessen, was der Datenträger speichert");
    case e::StrangersLink:
        return QStringLiteral("Verknüpfung eines anderen Benutzers");
    case e::Unreadable:
        return QStringLiteral("nicht lesbar");
    case e::NoDevice:
    case e::NoMedium:
        return QStringLiteral("kein Datenträger");
    default:
        return QStringLiteral("Fehler %1").arg(error >= e::OtherHostError ? error - e::OtherHostError : error);
    }
}

QString refusedFileMessage(const stamping::RefusedFile& file)
{
    // A value that gives no stamp is refused before the file is looked at; the dialog offers
    // none, so this reason is only ever met by a caller's value.
    const QString reason = file.noValidTime ? QStringLiteral("kein gültiges Datum") : stampRefusalReason(file.error);
    return QStringLiteral("Kann Datei nicht ändern !\n") + shownName(file.shownName) + QLatin1Char('\n') + reason;
}

QString statusText(const stamping::StampOutcome& outcome, const QString& changedClause,
                   const QString& withoutDateClause)
{
    QString notChangedClause = QStringLiteral("nicht geändert");
    const std::vector<std::string>& firstRefused = outcome.firstRefused;
    if (outcome.skippedAll && !firstRefused.empty()) {
        QStringList names;
        for (const std::string& name : firstRefused)
            names << shownName(name);
        if (outcome.notChanged > firstRefused.size())
            names.back() += QStringLiteral(" und %1 weitere").arg(countText(outcome.notChanged - firstRefused.size()));
        notChangedClause += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    QString text = countedClauses({{outcome.changed, changedClause},
                                   {outcome.withoutDate, withoutDateClause},
                                   {outcome.notChanged + outcome.leftAloneCount(), notChangedClause},
                                   {outcome.notTried, QStringLiteral("nach Abbrechen unverändert")}});
    if (text.isEmpty())
        return QStringLiteral("Keine Datei geändert");
    if (outcome.changed > 0)
        text += QStringLiteral(" – Strg+Z nimmt zurück");
    return text;
}

QString skippedMessage(const stamping::StampOutcome& outcome)
{
    return namedFilesMessage(filesText(outcome.notChanged) + QStringLiteral(" nicht geändert"), outcome.firstRefused,
                             outcome.notChanged);
}

QString leftAloneMessage(const stamping::StampOutcome& outcome, const QString& withoutDate)
{
    QStringList parts;
    if (outcome.withoutDate > 0)
        parts << namedFilesMessage(filesText(outcome.withoutDate) + QLatin1Char(' ') + withoutDate +
                                       QStringLiteral(", nicht geändert"),
                                   outcome.firstWithoutDate, outcome.withoutDate);
    for (const stamping::StampOutcome::LeftAlone& group : outcome.leftAlone)
        parts << namedFilesMessage(filesText(group.count) + QLatin1Char(' ') + stampRefusalReason(group.error) +
                                       QStringLiteral(", nicht geändert"),
                                   group.firstNames, group.count);
    return parts.join(QStringLiteral("\n\n"));
}

QString statusText(const stamping::UndoOutcome& outcome)
{
    QString text;
    if (outcome.resetFolders > 0) {
        // "4 Dateien und 3 Ordner zurückgesetzt", then the rest.
        const std::size_t files = outcome.reset - outcome.resetFolders;
        text = (files > 0 ? filesText(files) + QStringLiteral(" und ") : QString()) + foldersText(outcome.resetFolders) +
               QStringLiteral(" zurückgesetzt");
        const QString rest =
            countedClauses({{outcome.notReset, QStringLiteral("nicht zurückgesetzt")},
                            {outcome.notTried, QStringLiteral("nach Abbrechen noch nicht zurückgesetzt")}});
        if (!rest.isEmpty())
            text += QStringLiteral(", ") + rest;
    } else {
        text = countedClauses({{outcome.reset, QStringLiteral("zurückgesetzt")},
                               {outcome.notReset, QStringLiteral("nicht zurückgesetzt")},
                               {outcome.notTried, QStringLiteral("nach Abbrechen noch nicht zurückgesetzt")}});
    }
    if (text.isEmpty())
        return QStringLiteral("Nichts zurückzunehmen");
    if (outcome.notTried > 0)
        text += QStringLiteral(" – Strg+Z setzt sie zurück");
    return text;
}

QString notResetMessage(const stamping::UndoOutcome& outcome)
{
    if (outcome.notResetNames.empty())
        return {};
    return notResetMessage(outcome.notResetNames, outcome.foldersReplaced);
}

QString notResetMessage(const std::vector<std::string>& names, const std::vector<std::string>& directoriesReplaced)
{
    QString text = namedFilesMessage(filesText(names.size()) + QStringLiteral(" nicht zurückgesetzt"), names, names.size());
    if (!directoriesReplaced.empty())
        text += QStringLiteral("\n\n") +
                namedFilesMessage(foldersText(directoriesReplaced.size()) +
                                      (directoriesReplaced.size() == 1
                                           ? QStringLiteral(" nicht mehr derselbe, dort nichts zurückgesetzt")
                                           : QStringLiteral(" nicht mehr dieselben, dort nichts zurückgesetzt")),
                                  directoriesReplaced, directoriesReplaced.size(), Named::Folders);
    return text;
}

}  // namespace app
