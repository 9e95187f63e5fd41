#pragma once
// The shell's small icons: one list for the whole run, shared by every control that shows them
// and addressed by index. Icons come from the Windows shell or the desktop's icon theme, else from
// our own drawings.

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QPainter;

namespace shell {

// Positions in the shell's small-icon list.
enum class ShellIcon : int {
    Folder,
    OpenFolder,
    HardDisk,
    Removable,
    Optical,
    Network,
};

class ShellIconList : public QObject {
    Q_OBJECT
public:
    // The shared list, made on first use and owned by the application object; nullptr while no
    // application object exists.
    static ShellIconList* system();

    int count() const { return static_cast<int>(icons_.size()); }
    // The icon at an index; a null icon outside the list.
    QIcon icon(int index) const;
    // True when the icon at an index came from the shell or the desktop's theme, not from our
    // drawings.
    bool fromTheme(int index) const;

    // One of our own pictures, drawn on a 16 x 16 grid.
    using Drawing = std::function<void(QPainter&)>;

private:
    explicit ShellIconList(QObject* parent);

    mutable std::vector<QIcon> icons_;
    mutable std::vector<Drawing> drawings_;  // not yet rendered
    std::vector<bool> themed_;
};

}  // namespace shell
