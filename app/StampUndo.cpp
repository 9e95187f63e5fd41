#include "StampUndo.h"

#include "ui/MessageBox.h"
#include "ui/WaitCursor.h"
#include "shell/NameText.h"

#include <algorithm>

void StampUndo::begin(const platform::DirectoryHandle& directory)
{
    files_.clear();
    // Should no second handle be had, each file is reported as not reset when taken back.
    directory.duplicate(directory_);
}

void StampUndo::record(const std::string& name, const platform::StampedFile& stamped)
{
    files_.push_back({name, stamped});
}

void StampUndo::takeBack()
{
    if (files_.empty())
        return;
    const std::vector<Entry> files = std::move(files_);
    files_.clear();
    std::vector<std::string> notReset;
    {
        ui::WaitCursor hourglass;
        // Last stamped first: a link stamped after its target (or a second name of one file)
        // hands back the time the first stamp gave, and the first then its own previous one.
        for (auto it = files.rbegin(); it != files.rend(); ++it)
            if (platform::restoreLastWriteTime(directory_, it->name, it->stamped) != 0)
                notReset.push_back(it->name);
    }
    directory_.close();
    if (notReset.empty())
        return;
    std::reverse(notReset.begin(), notReset.end());  // in list order
    ui::showMessage(notResetMessage(notReset));
}

QString StampUndo::notResetMessage(const std::vector<std::string>& names)
{
    QString text = names.size() == 1 ? QStringLiteral("1 Datei nicht zurückgesetzt")
                                     : QStringLiteral("%1 Dateien nicht zurückgesetzt").arg(names.size());
    const std::size_t shown = std::min(names.size(), kNamesShown);
    for (std::size_t i = 0; i < shown; ++i)
        text += QLatin1Char('\n') + platform::nameText(names[i]);
    if (names.size() > shown)
        text += QStringLiteral("\nund %1 weitere").arg(names.size() - shown);
    return text;
}
