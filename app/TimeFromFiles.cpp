#include "TimeFromFiles.h"

#include "StampFile.h"
#include "platform/LastWriteTime.h"
#include "platform/FileStamp.h"
#include "platform/LocalTime.h"
#include "shell/NameText.h"
#include "ui/MessageBox.h"
#include "zeit/Zeit.h"

#ifdef STEMPELIX_HAVE_CAPTURE_DATE
#include "photo/CaptureDate.h"
#endif

namespace app {

bool TakeTimeOfListedFile(const platform::DirectoryHandle& directory, const std::string& name,
                          const platform::FileIdentity& listed, TForm1& dialog)
{
    platform::FileTime time;
    if (const int error = platform::getLastWriteTime(directory, name, listed, time); error != 0) {
        ui::showMessage(QStringLiteral("Kann Zeit der Datei nicht lesen !\n") + shell::nameText(name) + QLatin1Char('\n') +
                        stampRefusalReason(error));
        return false;
    }
    const double value = platform::dateTimeValueOfInstant(time.seconds);
    if (dialog.chooseDateTime(value))
        return true;
    QString text = QStringLiteral("Zeit der Datei liegt nicht zwischen 1980 und 2099 !\n") + shell::nameText(name);
    if (zeit::decodeDateTime(value).first.isValid())
        text += QLatin1Char('\n') + zeit::dateTimeText(value);
    ui::showMessage(text);
    return false;
}

#ifdef STEMPELIX_HAVE_CAPTURE_DATE
ListedFileTimes captureDateTimes(const platform::DirectoryHandle& directory, const std::string& name,
                                 const platform::FileIdentity& listed)
{
    photo::CaptureLook look;
    // The file read is the one the list showed (a link's target for a link), judged before reading.
    if (photo::lookAtCaptureDate(directory, name, listed, look) != 0 || !look.captured)
        return {std::nullopt, true};
    // A date the dialog could not show is no readable one.
    if (platform::fileStampFromDateTime(platform::dateTimeValueOfInstant(look.captured->instant.seconds)) ==
        platform::kZeroStamp)
        return {std::nullopt, true};
    return {platform::StampTimes{look.captured->instant, {}, look.accessed}, false};
}
#endif

ListedFileTimes shiftedTimes(const platform::TimeSpan& span)
{
    platform::StampTimes times;
    // The span is captured by copy because the function is called after shiftedTimes has returned.
    times.fromOwn = [span](const platform::FileTime& own) { return platform::shiftedBy(own, span); };
    return {times, false};
}

}  // namespace app
