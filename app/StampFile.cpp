#include "StampFile.h"

#include "StampUndo.h"
#include "platform/DirectoryHandle.h"
#include "platform/Errors.h"
#include "platform/LastWriteTime.h"
#include "platform/LocalTime.h"
#include "ui/MessageBox.h"
#include "shell/NameText.h"


using app::StampFailureAnswer;
using app::StampFailureChoice;
using app::StampUndo;
using app::shownFileName;
using app::stampRefusalReason;

int StampFile(const platform::DirectoryHandle& directory, const std::string& name,
              const platform::FileIdentity& listed, const std::optional<platform::StampTimes>& times,
              StampFailureChoice choice, StampFailureAnswer* answer, StampUndo* undo, const std::string& folder)
{
    // Set before anything can return, so the caller reads Ok after a success, and also after a
    // failure that asked nothing.
    if (answer)
        *answer = StampFailureAnswer::Ok;
    platform::StampedFile stamped;
    // Without times the platform is not called and `stamped` stays unfilled. The reason below is
    // then chosen by the missing times, because InvalidArgument alone would read "keine
    // gewöhnliche Datei".
    const int result =
        times ? platform::setLastWriteTime(directory, name, listed, *times, stamped) : platform::error::InvalidArgument;
    if (result == 0) {
        // Recorded by the bare name: the undo adds the directory set last by setDirectory, so that
        // call must come before the files of a subfolder are stamped.
        if (undo)
            undo->record(name, stamped);
        return 0;
    }
    if (choice == StampFailureChoice::NoMessage)
        return result;
    // A value that gives no stamp is refused before the file is looked at; the dialog offers
    // none, so this reason is only ever met by a caller's value.
    const QString reason = times ? stampRefusalReason(result) : QStringLiteral("kein gültiges Datum");
    const std::string shown = shownFileName(folder, name);
    const QString text = QStringLiteral("Kann Datei nicht ändern !\n") +
                         shell::nameText(shown) +
                         QLatin1Char('\n') + reason;
    if (choice == StampFailureChoice::OkOnly) {
        ui::showMessage(text);
        return result;
    }
    const ui::MessageAnswer given = ui::showMessageOkSkipAllCancel(text);
    // Whatever is neither Ok nor SkipAll counts as Cancel.
    if (answer)
        *answer = given == ui::MessageAnswer::Ok        ? StampFailureAnswer::Ok
                  : given == ui::MessageAnswer::SkipAll ? StampFailureAnswer::SkipAll
                                                        : StampFailureAnswer::Cancel;
    return result;
}

std::optional<platform::StampTimes> app::chosenStampTimes(double value)
{
    const std::optional<std::int64_t> instant = platform::instantOfDateTime(value);
    if (!instant)
        return std::nullopt;
    return platform::StampTimes{{*instant, 0}, {}, {}};
}

std::string app::shownFileName(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + '\\' + name;
}

QString app::stampRefusalReason(int error)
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
