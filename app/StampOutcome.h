#pragma once
// What a stamping command or its undo did, told in the status line and in the messages that
// name files.

#include <QString>
#include <cstddef>
#include <string>
#include <vector>

namespace app {

// A count as German text groups it: "1.000.000".
QString countText(std::size_t count);
// "1 Datei", "5 Dateien", "1.000.000 Dateien".
QString filesText(std::size_t count);
// "1 Ordner", "5 Ordner"; after "in": "in 1 Ordner", "in 5 Ordnern".
QString foldersText(std::size_t count);
QString inFoldersText(std::size_t count);

// A headline such as "3 Dateien nicht zurückgesetzt", then the first names one to a line and,
// for the rest of `total`, "und 7 weitere".
QString namedFilesMessage(const QString& headline, const std::vector<std::string>& firstNames, std::size_t total);
// How many names a message or the status line names.
constexpr std::size_t kNamesShown = 5;

struct StampOutcome {
    std::size_t changed = 0;
    std::size_t notChanged = 0;
    std::size_t notTried = 0;               // left when "Abbrechen" stopped the command
    bool skippedAll = false;                // "Alle überspringen" was chosen
    std::vector<std::string> firstRefused;  // the first names of those not changed, in list order
    // Files the command left alone without asking: no capture date, or none that could be read.
    std::size_t withoutDate = 0;
    std::vector<std::string> firstWithoutDate;
    // What the status line says of the files changed: "geändert", "verschoben", ...
    QString changedClause = QStringLiteral("geändert");

    void refused(const std::string& name);
    void leftWithoutDate(const std::string& name);
    // "5 Dateien geändert, 1 nicht geändert – Strg+Z nimmt zurück"; after "Alle überspringen"
    // with the names of those not changed; "…, 2 ohne Aufnahmedatum" for those left alone.
    QString statusText() const;
    // The one message after "Alle überspringen": how many were not changed and which.
    QString skippedMessage() const;
    // The one message at the end naming the files left without a capture date.
    QString withoutDateMessage() const;
};

struct UndoOutcome {
    std::size_t reset = 0;
    std::size_t notReset = 0;
    std::size_t notTried = 0;  // left to take back when "Abbrechen" stopped it
    // "5 Dateien zurückgesetzt"; "Nichts zurückzunehmen" when there was nothing.
    QString statusText() const;
};

}  // namespace app
