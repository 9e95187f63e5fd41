#pragma once
// The file list: the visible regular files of one directory, sorted as the locale collates them
// without regard to case. One or several names are selected as in a file manager (Ctrl+click,
// Shift+click, Shift+arrows, Ctrl+A). Names stay bytes; they are decoded only for display.

#include "ui/NameCollator.h"
#include "platform/DirectoryHandle.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <string>
#include <vector>

class QMenu;

namespace lists {

// What the list shows of one directory: its file names in order and, beside each (the same index),
// the identity the name had when it was read.
struct FileListing {
    std::vector<std::string> names;
    std::vector<platform::FileIdentity> identities;
};

// The names behind the list view.
class FileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FileListModel(QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void setListing(FileListing listing);
    const std::vector<std::string>& names() const { return listing_.names; }
    const std::vector<platform::FileIdentity>& identities() const { return listing_.identities; }

private:
    FileListing listing_;
};

class FileListBox : public QListView {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    // The directory whose files the list shows, in path form as the system spells it.
    const std::string& directory() const { return directory_; }
    // Shows the files of a directory already open and entered (the directory list's move):
    // `pathForm` as the system spells it, `host` its host path. Throws EInOutError when it cannot
    // be read, leaving the list as it was; one that may be entered but not read lists nothing.
    void showDirectory(platform::DirectoryHandle handle, const std::string& pathForm, const std::string& host);
    // Reads the list's directory again; nothing is selected afterwards.
    void reread();
    // Reads the list's directory again, keeping the selected names that remain selected and the
    // names in view where they were.
    void refresh();
    // Where the held directory lies now: under the same path, moved (the list takes its new
    // path form and enters it), or gone (removed, or out of every drive's reach).
    enum class Whereabouts { Same, Moved, Gone };
    Whereabouts locate();
    // The host directory of directory(); empty until the list has read one.
    const std::string& hostDirectory() const { return host_; }

    // The directory joined to the first selected name by one backslash, or empty when none is
    // selected.
    std::string selectedFilePath() const;
    int count() const;
    const std::string& name(int index) const;
    // Which object the name at `index` was when the list read it (a link and its target), so a
    // stamp acts on that object only.
    const platform::FileIdentity& identity(int index) const;
    // Index of the first selected name in list order, -1 when none. Setting an index selects that
    // name alone and makes it the current one; setting -1 clears the selection.
    int itemIndex() const;
    void setItemIndex(int index);
    // The indexes of all selected names, in list order.
    std::vector<int> selectedItemIndexes() const;
    // Selects the listed files among `names`, and only them, and scrolls to the first of them in
    // list order, which becomes the current one. Returns the names the list does not show.
    std::vector<std::string> selectNames(const std::vector<std::string>& names);

    // The menu a right click or the menu key opens; the list does not own it. A right click on a
    // name that is not selected selects that name alone first; one on a selected name and the
    // menu key keep the selection; one on empty space selects nothing, as in a file manager.
    void setContextMenu(QMenu* menu);
    QMenu* contextMenu() const;
    // The name the menu was last opened on (the one clicked, for the menu key the current one),
    // -1 when it was opened on empty space.
    int contextMenuIndex() const { return contextMenuIndex_; }
    // The directory held open while the list shows it; names are opened relative to it.
    const platform::DirectoryHandle& directoryHandle() const { return handle_; }

    // The tool tip of the name at `index`: the full name, and on a second line its modification
    // time as it is now, local, "Geändert: dd.MM.yyyy HH:mm:ss". Looked at through the held
    // directory, never opened.
    QString toolTipText(int index) const;

    void setCollator(const ui::NameCollator& collator) { collator_ = collator; }

protected:
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // A name shows its tool tip while the mouse rests on it.
    bool viewportEvent(QEvent* event) override;

private:
    // The visible files of an open directory with their identities, sorted by name.
    FileListing readNames(const platform::DirectoryHandle& handle) const;
    void takeNames(FileListing listing);
    // Selects the listed ones of `names` alone, the first in list order current; returns its
    // index, -1 when none is listed. `missing` gains the names the list does not show.
    int selectListed(const std::vector<std::string>& names, std::vector<std::string>* missing = nullptr);

    std::string directory_;
    std::string host_;  // the host directory of directory_, empty until it was opened
    platform::DirectoryHandle handle_;
    FileListModel* model_;
    ui::NameCollator collator_;
    bool read_ = false;
    QPointer<QMenu> contextMenu_;
    int contextMenuIndex_ = -1;
};

}  // namespace lists
