// The main window's part in names handed over while it runs: a drop onto the tree or the list.
#include "HauptPrg.h"

#include "DiskFollower.h"
#include "NamedFiles.h"
#include "dirtree/Tdirtree.h"
#include "lists/DirectoryList.h"
#include "lists/FileListBox.h"
#include "platform/FileSystem.h"
#include "ui/MessageBox.h"

using namespace app;

void THauptForm::OpenNamedFiles(const NamedFiles& named)
{
    if (!named.problem.isEmpty()) {
        ui::showMessage(named.problem);
        return;
    }
    if (named.directory.empty())
        return;
    const platform::PathForm pathForm = platform::FileSystem::instance().toPathForm(named.directory);
    if (pathForm.empty()) {
        ui::showMessage(QStringLiteral("Der Ordner %1 liegt auf keinem Laufwerk.").arg(quotedName(named.directory.bytes())));
        return;
    }
    // A move by keyboard still waiting gives way to the names handed over.
    pendingMove_->stop();
    try {
        dir2->setDirectory(pathForm, platform::NameMatch::Exactly);
    } catch (...) {
        HighlightListedDirectory();
        follower_->watchShown();
        throw;
    }
    // The tree highlights what the list now shows, opened down to it, as at a start there.
    HighlightListedDirectory();
    follower_->watchShown();
    if (!named.files.empty())
        SelectNamedFiles(named.files);
}

void THauptForm::SelectNamedFiles(const std::vector<std::string>& names)
{
    const std::vector<std::string> unlisted = file1->selectNames(names);
    if (!unlisted.empty())
        ui::showMessage(QStringLiteral("Nicht in der Dateiliste (versteckt oder keine gewöhnliche Datei): ")
                        + quotedNames(unlisted));
}
