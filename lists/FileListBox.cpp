#include "FileListBox.h"

#include "ui/CutOffToolTip.h"
#include "ui/EventGuard.h"
#include "ui/Exceptions.h"
#include "ui/WaitCursor.h"
#include "platform/FileSystem.h"
#include "platform/LastWriteTime.h"
#include "platform/PathForm.h"
#include "shell/NameText.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <stdexcept>
#include <unordered_set>

namespace lists {

using ui::EInOutError;
using ui::guarded;
using ui::plainToolTipText;
using ui::WaitCursor;

namespace {

// Takes the names of one reading into a listing, each name's sort key made as it arrives.
class ListingReader final : public platform::ListedFileSink {
public:
    explicit ListingReader(const ui::NameCollator& collator) : keys_(collator) {}

    void reserve(std::size_t names, std::size_t bytes)
    {
        listing_.reserve(names, bytes);
        keys_.reserve(names, bytes);
    }

    void add(std::string_view name, const platform::FileIdentity* identity) override
    {
        if (full_ || !listing_.append(name, identity ? *identity : platform::FileIdentity{})) {
            full_ = true;
            return;
        }
        keys_.add(name);
    }

    // The listing in sorted order; ENOMEM as an EInOutError when its names did not fit.
    FileListing finish()
    {
        if (full_)
            throw EInOutError(ENOMEM);
        listing_.setOrder(keys_.sortedOrder([this](std::uint32_t i) { return listing_.readName(i); }));
        return std::move(listing_);
    }

private:
    FileListing listing_;
    ui::NameSortKeys keys_;
    bool full_ = false;
};

}  // namespace

int FileListing::find(std::string_view name) const
{
    for (std::size_t row = 0; row < order_.size(); ++row)
        if (this->name(row) == name)
            return static_cast<int>(row);
    return -1;
}

std::size_t FileListing::heldBytes() const
{
    return bytes_.capacity() + starts_.capacity() * sizeof(std::uint32_t) +
           identities_.capacity() * sizeof(platform::FileIdentity) + order_.capacity() * sizeof(std::uint32_t);
}

void FileListing::reserve(std::size_t names, std::size_t bytes)
{
    bytes_.reserve(bytes + names);
    starts_.reserve(names + 1);
    identities_.reserve(names);
}

bool FileListing::append(std::string_view name, const platform::FileIdentity& identity)
{
    const std::size_t end = bytes_.size() + name.size() + 1;
    if (end > std::numeric_limits<std::uint32_t>::max())
        return false;
    bytes_.append(name);
    bytes_.push_back('\0');
    starts_.push_back(static_cast<std::uint32_t>(end));
    identities_.push_back(identity);
    return true;
}

void FileListing::setOrder(std::vector<std::uint32_t> order)
{
    order_ = std::move(order);
    // What the reading's growth left over is given back: the listing is held as long as shown.
    bytes_.shrink_to_fit();
    starts_.shrink_to_fit();
    identities_.shrink_to_fit();
}

FileListModel::FileListModel(QObject* parent) : QAbstractListModel(parent) {}

int FileListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(listing_.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= static_cast<int>(listing_.size()))
        return {};
    return shell::nameText(listing_.name(static_cast<std::size_t>(index.row())));
}

void FileListModel::setListing(FileListing listing)
{
    beginResetModel();
    listing_ = std::move(listing);
    endResetModel();
}

FileListBox::FileListBox(QWidget* parent) : QListView(parent), model_(new FileListModel(this))
{
    setModel(model_);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listed_.pathForm = platform::FileSystem::instance().currentDirectory();
}

void FileListBox::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    if (!read_)
        guarded(this, [this] { reread(); });
}

void FileListBox::showDirectory(ListedDirectory listed)
{
    FileListing names = readNames(listed.handle);
    listed_ = std::move(listed);
    takeNames(std::move(names));
    emit listedDirectoryChanged();
}

void FileListBox::reread()
{
    if (!listed_.isOpen()) {
        // The first reading: the directory the process started in, where the list begins.
        ListedDirectory listed;
        if (const int err = ListedDirectory::open(listed_.pathForm, platform::NameMatch::ByRule, listed))
            throw EInOutError(err);
        showDirectory(std::move(listed));
        return;
    }
    takeNames(readNames(listed_.handle, &model_->listing()));
}

void FileListBox::refresh()
{
    std::vector<std::string> kept;
    for (const int i : selectedItemIndexes())
        kept.push_back(name(i));
    const int top = indexAt(QPoint(0, 0)).row();
    reread();
    if (top > 0 && top < count())
        scrollTo(model_->index(top), QAbstractItemView::PositionAtTop);
    if (!kept.empty())
        selectListed(kept);
}

FileListBox::Whereabouts FileListBox::locate()
{
    if (!listed_.isOpen())
        return Whereabouts::Gone;
    auto& fs = platform::FileSystem::instance();
    // Entering the held directory asks the host where it lies now.
    std::string now;
    if (fs.enterHeldDirectory(listed_.handle, now) != 0)
        return Whereabouts::Gone;
    std::string host;
    if (now.empty() || fs.resolveDirectoryExactly(now, host) != 0)
        return Whereabouts::Gone;
    if (now == listed_.pathForm)
        return Whereabouts::Same;
    listed_.pathForm = now;
    listed_.host = host;
    emit listedDirectoryChanged();
    return Whereabouts::Moved;
}

FileListing FileListBox::readNames(const platform::DirectoryHandle& handle, const FileListing* expected) const
{
    WaitCursor hourglass;
    ListingReader reader(collator_);
    if (expected)
        reader.reserve(expected->size(), expected->nameBytes());
    // A directory that may be entered but not read lists no files, as it shows none.
    if (const int err = handle.listFiles(reader); err == EACCES)
        return {};
    else if (err != 0)
        throw EInOutError(err);
    return reader.finish();
}

void FileListBox::takeNames(FileListing listing)
{
    model_->setListing(std::move(listing));
    read_ = true;
    contextMenuIndex_ = -1;
    setCurrentIndex(QModelIndex());
    clearSelection();
}

bool FileListBox::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid())
            QToolTip::showText(help->globalPos(), plainToolTipText(toolTipText(index.row())), viewport(),
                               visualRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QListView::viewportEvent(event);
}

QString FileListBox::toolTipText(int index) const
{
    const std::string n = name(index);
    const QString shown = shell::nameText(n);
    // Read now, so the tip shows what a stamp would change, also after a change behind the list.
    platform::FileTime time;
    if (const int err = platform::getLastWriteTime(listed_.handle, n, time))
        return shown + (err == ENOENT ? QStringLiteral("\nNicht mehr vorhanden") : QStringLiteral("\nGeändert: unbekannt"));
    const QDateTime local = QDateTime::fromSecsSinceEpoch(time.seconds);
    return shown + QStringLiteral("\nGeändert: ") + local.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

std::string FileListBox::selectedFilePath() const
{
    const int i = itemIndex();
    return i < 0 ? std::string() : platform::joinPathForm(listed_.pathForm, name(i));
}

int FileListBox::count() const
{
    return static_cast<int>(model_->listing().size());
}

std::string FileListBox::name(int index) const
{
    const FileListing& listing = model_->listing();
    if (index < 0 || static_cast<std::size_t>(index) >= listing.size())
        throw std::out_of_range("FileListBox::name");
    return std::string(listing.name(static_cast<std::size_t>(index)));
}

const platform::FileIdentity& FileListBox::identity(int index) const
{
    const FileListing& listing = model_->listing();
    if (index < 0 || static_cast<std::size_t>(index) >= listing.size())
        throw std::out_of_range("FileListBox::identity");
    return listing.identity(static_cast<std::size_t>(index));
}

int FileListBox::itemIndex() const
{
    const std::vector<int> selected = selectedItemIndexes();
    return selected.empty() ? -1 : selected.front();
}

std::vector<int> FileListBox::selectedItemIndexes() const
{
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    // Ranges come in the order they were made and may touch: sorted, each name once.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void FileListBox::setItemIndex(int index)
{
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentIndex(QModelIndex());
        return;
    }
    selectionModel()->setCurrentIndex(model_->index(index), QItemSelectionModel::ClearAndSelect);
}

std::vector<std::string> FileListBox::selectNames(const std::vector<std::string>& names)
{
    std::vector<std::string> missing;
    const int first = selectListed(names, &missing);
    if (first >= 0)
        scrollTo(model_->index(first));
    return missing;
}

int FileListBox::selectListed(const std::vector<std::string>& names, std::vector<std::string>* missing)
{
    const std::unordered_set<std::string_view> wanted(names.begin(), names.end());
    std::unordered_set<std::string_view> found;
    const FileListing& listed = model_->listing();
    QItemSelection selection;
    int first = -1;
    for (int row = 0; row < count(); ++row) {
        const std::string_view n = listed.name(static_cast<std::size_t>(row));
        if (!wanted.count(n))
            continue;
        found.insert(n);
        if (first < 0)
            first = row;
        selection.select(model_->index(row), model_->index(row));
    }
    if (missing)
        for (const std::string& n : names)
            if (!found.count(n))
                missing->push_back(n);
    if (first < 0) {
        setItemIndex(-1);
        return -1;
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    selectionModel()->setCurrentIndex(model_->index(first), QItemSelectionModel::NoUpdate);
    return first;
}

void FileListBox::setContextMenu(QMenu* menu)
{
    contextMenu_ = menu;
}

QMenu* FileListBox::contextMenu() const
{
    return contextMenu_;
}

void FileListBox::contextMenuEvent(QContextMenuEvent* event)
{
    guarded(this, [&] {
        QModelIndex at;
        QPoint where = event->globalPos();
        if (event->reason() == QContextMenuEvent::Mouse) {
            at = indexAt(viewport()->mapFromGlobal(event->globalPos()));
            // The menu acts on what is selected: a name clicked outside the selection becomes it.
            if (at.isValid() && !selectionModel()->isSelected(at))
                setItemIndex(at.row());
        } else {
            // The menu key: below the current name, where there is one in view.
            at = currentIndex();
            const QRect shown = at.isValid() ? visualRect(at) : QRect();
            if (shown.isValid() && viewport()->rect().intersects(shown))
                where = viewport()->mapToGlobal(shown.bottomLeft());
            else
                where = viewport()->mapToGlobal(QPoint(0, 0));
        }
        contextMenuIndex_ = at.isValid() ? at.row() : -1;
        if (contextMenu_)
            contextMenu_->popup(where);
    });
    event->accept();
}

}  // namespace lists
