#pragma once
// How the window words what a stamping command or its undo did: the status line, the messages
// that name files, the reasons on the third line of "Kann Datei nicht ändern !".

#include "stamping/StampOutcome.h"

#include <QString>
#include <cstddef>
#include <string>
#include <vector>

namespace app {

using stamping::kNamesShown;

// A count as German text groups it: "1.000.000".
QString countText(std::size_t count);
// "1 Datei", "5 Dateien", "1.000.000 Dateien".
QString filesText(std::size_t count);
// "1 Ordner", "5 Ordner"; after "in": "in 1 Ordner", "in 5 Ordnern".
QString foldersText(std::size_t count);
QString inFoldersText(std::size_t count);

// What a message names: files ("die Datei", "und 1 weitere") or folders ("der Ordner", "und 1
// weiterer").
enum class Named { Files, Folders };
// A headline such as "3 Dateien nicht zurückgesetzt", then the first names one to a line and,
// for the rest of `total`, "und 7 weitere".
QString namedFilesMessage(const QString& headline, const std::vector<std::string>& firstNames, std::size_t total,
                          Named named = Named::Files);
// What the next Ctrl+Z would take back: "Strg+Z nimmt „3 Dateien geändert“ zurück", `label`
// saying what the command did to its files.
QString undoHintText(std::size_t files, const QString& label);

// Why a file could not be stamped, from the platform's error code (platform/Errors.h), as the
// third line of "Kann Datei nicht ändern !": "schreibgeschützt", "nicht mehr vorhanden", ...
QString stampRefusalReason(int error);
// "Kann Datei nicht ändern !" with the file's name on a second line and the reason on a third.
QString refusedFileMessage(const stamping::RefusedFile& file);

// "5 Dateien geändert, 1 nicht geändert – Strg+Z nimmt zurück", `changedClause` saying what
// was done to the files changed ("geändert", "verschoben", ...); after "Alle überspringen" with
// the names of those not changed; "…, 2 ohne Aufnahmedatum" for those left alone.
// `withoutDateClause` says what the files left alone lack ("ohne Aufnahmedatum").
QString statusText(const stamping::StampOutcome& outcome, const QString& changedClause = QStringLiteral("geändert"),
                   const QString& withoutDateClause = QStringLiteral("ohne Aufnahmedatum"));
// The one message after "Alle überspringen": how many were not changed and which.
QString skippedMessage(const stamping::StampOutcome& outcome);
// The one message at the end naming the files left alone, each under its reason: without a
// date ("ohne lesbares Aufnahmedatum" as `withoutDate` says), read-only, replaced since shown, …;
// empty when none was.
QString leftAloneMessage(const stamping::StampOutcome& outcome,
                         const QString& withoutDate = QStringLiteral("ohne lesbares Aufnahmedatum"));

// "5 Dateien zurückgesetzt"; "Nichts zurückzunehmen" when there was nothing.
QString statusText(const stamping::UndoOutcome& outcome);
// The message naming the files that were not reset, the first few of them by name, and the
// directories no longer the same, whose files were left alone; empty when all were reset.
QString notResetMessage(const stamping::UndoOutcome& outcome);
QString notResetMessage(const std::vector<std::string>& names, const std::vector<std::string>& directoriesReplaced = {});

}  // namespace app
