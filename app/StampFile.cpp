#include "StampFile.h"

#include "platform/DirectoryHandle.h"
#include "platform/FileStamp.h"
#include "platform/LastWriteTime.h"
#include "ui/MessageBox.h"

int StampFile(const platform::DirectoryHandle& directory, const std::string& name, double value)
{
    const int result = platform::setLastWriteTime(directory, name, platform::fileStampFromDateTime(value));
    if (result != 0)
        ui::showMessage(QStringLiteral("Kann Datei nicht ändern !"));
    return result;
}
