#include "TimeFromFiles.h"

#include "StampFile.h"
#include "platform/LastWriteTime.h"
#include "platform/LocalTime.h"
#include "ui/MessageBox.h"
#include "zeit/Zeit.h"

#include <QFile>

namespace {

QString shownName(const std::string& name)
{
    return QFile::decodeName(QByteArray::fromStdString(name));
}

}  // namespace

bool TakeTimeOfListedFile(const platform::DirectoryHandle& directory, const std::string& name, TForm1& dialog)
{
    platform::FileTime time;
    if (const int error = platform::getLastWriteTime(directory, name, time); error != 0) {
        ui::showMessage(QStringLiteral("Kann Zeit der Datei nicht lesen !\n") + shownName(name) + QLatin1Char('\n') +
                        stampRefusalReason(error));
        return false;
    }
    const double value = platform::dateTimeValueOfInstant(time.seconds);
    if (dialog.chooseDateTime(value))
        return true;
    QString text = QStringLiteral("Zeit der Datei liegt nicht zwischen 1980 und 2099 !\n") + shownName(name);
    if (zeit::decodeDateTime(value).first.isValid())
        text += QLatin1Char('\n') + zeit::dateTimeText(value);
    ui::showMessage(text);
    return false;
}
