#include "StampFile.h"

#include "StampUndo.h"
#include "platform/DirectoryHandle.h"
#include "platform/FileStamp.h"
#include "platform/LastWriteTime.h"
#include "ui/MessageBox.h"
#include "shell/NameText.h"


int StampFile(const platform::DirectoryHandle& directory, const std::string& name, double value,
              StampFailureChoice choice, bool* cancelled, StampUndo* undo)
{
    if (cancelled)
        *cancelled = false;
    platform::StampedFile stamped;
    const int result = platform::setLastWriteTime(directory, name, platform::fileStampFromDateTime(value), stamped);
    if (result == 0) {
        if (undo)
            undo->record(name, stamped);
        return 0;
    }
    const QString text = QStringLiteral("Kann Datei nicht ändern !\n") +
                         platform::nameText(name);
    if (choice == StampFailureChoice::OkOnly) {
        ui::showMessage(text);
    } else {
        const bool stop = ui::showMessageOkCancel(text) == ui::MessageAnswer::Cancel;
        if (cancelled)
            *cancelled = stop;
    }
    return result;
}
