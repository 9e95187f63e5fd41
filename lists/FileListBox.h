#pragma once
// The file list: the visible regular files of one directory, sorted as the locale collates them
// without regard to case. One or several names are selected as in a file manager (Ctrl+click,
// Shift+click, Shift+arrows, Ctrl+A). Names stay bytes; they are decoded only for display.

#include "FileListing.h"
#include "ListedDirectory.h"
#include "ListedTimes.h"
#include "texts/NameCollator.h"
#include "platform/DirectoryHandle.h"
#include "platform/SubdirectorySearch.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QHeaderView;
class QMenu;
class QStandardItemModel;

namespace lists {

// A subdirectory the list's reading met on the way: its name and the attr:: bits a search of
// subdirectories gives it.
using ListedSubdirectory = platform::DirEntry;

// What the rows can be sorted by: the header's two columns.
enum class FileSortKey { Name, Time };

// The names behind the list view, and on request their modification times (TimeTextRole). A
// link's name is drawn in italics.
class FileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The time column's text of a row, "17.05.2024 14:07:58"; empty where the look failed.
    static constexpr int TimeTextRole = Qt::UserRole + 1;

    explicit FileListModel(QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void setListing(FileListing listing);
    const FileListing& listing() const { return listing_; }
    // The directory the times are looked at in; it outlives the model's use of it.
    void setDirectory(const ListedDirectory* directory) { directory_ = directory; }
    // The times looked at so far.
    ListedTimes& times() const { return times_; }
    // Puts the rows in the order of `key` and `order`, reading every time for a sort by time
    // (`progress` as ListedTimes::readAll; false, and the order unchanged, when it stopped).
    bool sortRows(FileSortKey key, Qt::SortOrder order, const std::function<bool(std::size_t)>& progress = {});

private:
    const ListedTime& timeAt(int row) const;

    FileListing listing_;
    const ListedDirectory* directory_ = nullptr;
    mutable ListedTimes times_;
};

class FileListBox : public QListView {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    // The directory whose files the list shows, in path form as the system spells it.
    const platform::PathForm& directory() const { return listed_.pathForm; }
    // The directory the list shows, held open: its one owner.
    const ListedDirectory& listed() const { return listed_; }
    // Shows the files of a directory already open and entered (the directory list's move).
    // Throws EInOutError when it cannot be read, leaving the list as it was; one that may be
    // entered but not read lists nothing.
    void showDirectory(ListedDirectory listed);
    // Reads the list's directory again; nothing is selected afterwards.
    void reread();
    // Reads the list's directory again, keeping the selected names that remain selected and the
    // names in view where they were.
    void refresh();
    // Where the held directory lies now: under the same path, moved (the list takes its new
    // path form), or gone (removed, or out of every drive's reach). It is entered on the way,
    // once: the process's current directory stays with the list in any case.
    enum class Whereabouts { Same, Moved, Gone };
    Whereabouts locate();
    // The host directory of directory(); empty until the list has read one.
    const platform::HostPath& hostDirectory() const { return listed_.host; }

    // The directory joined to the first selected name by one backslash, or empty when none is
    // selected.
    platform::PathForm selectedFilePath() const;
    int count() const;
    std::string name(int index) const;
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
    const platform::DirectoryHandle& directoryHandle() const { return listed_.handle; }

    // The tool tip of the name at `index`: the full name, and on a second line its modification
    // time as it is now, local, "Geändert: dd.MM.yyyy HH:mm:ss,nnnnnnnnn"; for a link, where it
    // leads: "Verknüpfung auf /pfad/ziel.txt, geändert dd.MM.yyyy HH:mm:ss,nnnnnnnnn" (the
    // target's time). Looked at through the held directory, never opened.
    QString toolTipText(int index) const;

    // The column "Geändert" beside the names, with each file's modification time, and a header
    // whose columns sort the rows (by name as read, or by time; each way). Off, the list shows
    // the names alone, as ever. The list widens itself by the column's width, and narrows again.
    void setShowTimes(bool show);
    bool showsTimes() const { return showTimes_; }
    int timeColumnWidth() const;
    QHeaderView* header() const { return header_; }
    // Sorts the rows; the sort holds across every reading. Sorting by time reads every file's
    // time, under the hourglass and, once it runs long, a progress window. False when that was
    // stopped ("Abbrechen"): the rows stay as they were.
    bool sortBy(FileSortKey key, Qt::SortOrder order);
    FileSortKey sortKey() const { return sortKey_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    // Files may have new times (a command changed them): the times shown are looked at again,
    // and a sort by time sorts again.
    void timesMayHaveChanged();
    // What holds the disk follower's reads back while every time is read for a sort: called as
    // the reading begins, it returns a hold that lasts as long as the object it gives.
    using ReadHold = std::function<std::shared_ptr<void>()>;
    void setReadHold(ReadHold hold) { readHold_ = std::move(hold); }

    void setCollator(const texts::NameCollator& collator) { collator_ = collator; }
    // What the list shows, names and identities in its storage.
    const FileListing& listing() const { return model_->listing(); }
    // The subdirectories (links to directories too) its last reading met, in the order the
    // directory gave them, so that whoever needs them reads the directory no second time.
    const std::vector<ListedSubdirectory>& subdirectories() const { return subdirectories_; }

signals:
    // The list shows another directory, or the same under another path form (renamed on disk).
    void listedDirectoryChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // A name shows its tool tip while the mouse rests on it.
    bool viewportEvent(QEvent* event) override;
    void updateGeometries() override;

private:
    // The visible files of an open directory with their identities, sorted by name; `expected`,
    // when given, is the listing read from it before, whose size it will likely have again.
    // `subdirectories` learns the directory's subdirectories on the way.
    FileListing readNames(const platform::DirectoryHandle& handle, std::vector<ListedSubdirectory>& subdirectories,
                          const FileListing* expected = nullptr) const;
    void takeNames(FileListing listing, std::vector<ListedSubdirectory> subdirectories);
    // Sorts the model, every time read first for a sort by time: hourglass, progress window and
    // the follower's reads held back meanwhile. False when stopped.
    bool sortModel(FileSortKey key, Qt::SortOrder order);
    // A header click: the column clicked, the other way round on a second click.
    void headerClicked(int column);
    void showSortIndicator();
    // Selects the listed ones of `names` alone, the first in list order current; returns its
    // index, -1 when none is listed. `missing` gains the names the list does not show.
    int selectListed(const std::vector<std::string>& names, std::vector<std::string>* missing = nullptr);

    ListedDirectory listed_;  // before the first reading: only the path form it starts in
    std::vector<ListedSubdirectory> subdirectories_;
    FileListModel* model_;
    texts::NameCollator collator_;
    bool read_ = false;
    QPointer<QMenu> contextMenu_;
    QHeaderView* header_;
    QStandardItemModel* headerModel_;
    bool showTimes_ = false;
    FileSortKey sortKey_ = FileSortKey::Name;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    ReadHold readHold_;
    bool readingTimes_ = false;  // every time is being read for a sort
    int contextMenuIndex_ = -1;
};

}  // namespace lists
