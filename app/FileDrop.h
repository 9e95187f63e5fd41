#pragma once
// Files and folders dropped onto the window from a file manager (text/uri-list): a folder is
// listed, files of one folder are selected in the list, as the command line takes them. A drop
// is refused while a command or its undo runs or a dialog is open: the window takes no input
// then.

#include <QObject>
#include <initializer_list>
#include <string>
#include <vector>

class QMimeData;
class QWidget;
class THauptForm;

namespace app {

class FileDrop : public QObject {
public:
    // Makes each of `targets` (the tree's and the list's viewports) take drops for `form`.
    FileDrop(THauptForm& form, std::initializer_list<QWidget*> targets);

    // The host paths a drag carries, as bytes; empty unless it carries local files only.
    static std::vector<std::string> droppedPaths(const QMimeData& data);
    // Whether the window takes no drop now.
    static bool windowBusy();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    THauptForm& form_;
};

}  // namespace app
