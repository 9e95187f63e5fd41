#include "FileListBox.h"

#include "ui/CutOffToolTip.h"
#include "ui/FocusFrame.h"
#include "ui/ProgressWindow.h"
#include "ui/EventGuard.h"
#include "ui/Exceptions.h"
#include "ui/WaitCursor.h"
#include "platform/FileSystem.h"
#include "platform/LastWriteTime.h"
#include "platform/LinkTarget.h"
#include "platform/PathForm.h"
#include "texts/NameText.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStandardItemModel>
#include <QDateTime>
#include <QHelpEvent>
#include <QMenu>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <limits>
#include <optional>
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
    ListingReader(const texts::NameCollator& collator, std::vector<ListedSubdirectory>& subdirectories)
        : keys_(collator), subdirectories_(subdirectories)
    {
    }

    void reserve(std::size_t names, std::size_t bytes)
    {
        listing_.reserve(names, bytes);
        keys_.reserve(names, bytes);
    }

    // The first name that does not fit sets full_, and later ones are then dropped even if they
    // are shorter, so finish refuses the listing instead of returning it with gaps. A key is added
    // only after its name was appended, which keeps key and read position the same number.
    void add(std::string_view name, const platform::FileIdentity* identity) override
    {
        if (full_ || !listing_.append(name, identity ? *identity : platform::FileIdentity{})) {
            full_ = true;
            return;
        }
        keys_.add(name);
    }

    bool wantsSubdirectories() const override { return true; }
    void addSubdirectory(std::string_view name, std::uint32_t attributes) override
    {
        subdirectories_.push_back({std::string(name), attributes});
    }

    // The listing in sorted order; ENOMEM as an EInOutError when its names did not fit.
    FileListing finish()
    {
        if (full_)
            throw EInOutError(ENOMEM);
        // The sort asks for names by read position, so the listing must still be in place here. It
        // is moved out afterwards, which makes a reader good for one reading.
        listing_.setOrder(keys_.sortedOrder([this](std::uint32_t i) { return listing_.readName(i); }));
        return std::move(listing_);
    }

private:
    FileListing listing_;
    texts::NameSortKeys keys_;
    std::vector<ListedSubdirectory>& subdirectories_;
    bool full_ = false;
};

// Draws a row as the header's columns divide it: the name, and where the times are shown, the
// time beside it; the current row framed across both while the list has the focus.
class NameAndTimeDelegate final : public ui::FocusFrameDelegate {
public:
    NameAndTimeDelegate(const FileListBox* list, QObject* parent) : ui::FocusFrameDelegate(parent), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!list_->showsTimes()) {
            ui::FocusFrameDelegate::paint(painter, option, index);
            return;
        }
        const QHeaderView* header = list_->header();
        const int split = option.rect.left() + header->sectionSize(0);
        QStyleOptionViewItem name(option);
        initStyleOption(&name, index);
        name.state &= ~QStyle::State_HasFocus;
        name.rect.setRight(split - 1);
        QStyleOptionViewItem time(name);
        time.rect = QRect(split, option.rect.top(), option.rect.right() - split + 1, option.rect.height());
        time.text = index.data(FileListModel::TimeTextRole).toString();
        time.font = option.font;  // a link's italics are its name's
        time.fontMetrics = option.fontMetrics;
        time.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &name, painter, option.widget);
        style->drawControl(QStyle::CE_ItemViewItem, &time, painter, option.widget);
        if (option.state & QStyle::State_HasFocus) {
            ui::drawFocusFrame(painter, name, true, false);
            ui::drawFocusFrame(painter, time, false, true);
        }
    }

private:
    const FileListBox* list_;
};

}  // namespace

FileListModel::FileListModel(QObject* parent) : QAbstractListModel(parent) {}

const ListedTime& FileListModel::timeAt(int row) const
{
    static const ListedTime none;
    if (!directory_ || !directory_->isOpen())
        return none;
    return times_.atRow(listing_, directory_->handle, static_cast<std::size_t>(row));
}

bool FileListModel::sortRows(FileSortKey key, Qt::SortOrder order, const std::function<bool(std::size_t)>& progress)
{
    const bool descending = order == Qt::DescendingOrder;
    if (key == FileSortKey::Time) {
        if (!directory_ || !directory_->isOpen())
            return false;
        if (!times_.readAll(listing_, directory_->handle, progress))
            return false;
    }
    beginResetModel();
    if (key == FileSortKey::Name) {
        listing_.reorder({}, descending);
    } else {
        // Oldest first, or newest first; names whose time could not be read come last either way.
        const ListedTimes& t = times_;
        listing_.reorder([&t, descending](std::uint32_t a, std::uint32_t b) {
            const ListedTime& x = t.atPosition(a);
            const ListedTime& y = t.atPosition(b);
            if (x.read() != y.read())
                return x.read();
            if (!x.read())
                return false;
            const auto kx = std::make_pair(x.time.seconds, x.time.nanoseconds);
            const auto ky = std::make_pair(y.time.seconds, y.time.nanoseconds);
            return descending ? ky < kx : kx < ky;
        });
    }
    endResetModel();
    return true;
}

int FileListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows, and a valid parent is a name, which has no
    // children.
    return parent.isValid() ? 0 : static_cast<int>(listing_.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(listing_.size()))
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return texts::nameText(listing_.name(row));
    case Qt::FontRole:
        if (listing_.identity(row).isLink) {
            QFont italic;
            italic.setItalic(true);
            return italic;
        }
        return {};
    case TimeTextRole: {
        const ListedTime& t = timeAt(index.row());
        return t.read() ? listedTimeText(t.time) : QString();
    }
    case Qt::AccessibleDescriptionRole: {
        // A screen reader hears each row's time, as the column shows it.
        const ListedTime& t = timeAt(index.row());
        const QString time = t.read() ? listedTimeText(t.time) : QStringLiteral("unbekannt");
        return (listing_.identity(row).isLink ? QStringLiteral("Verknüpfung, geändert ") : QStringLiteral("Geändert ")) + time;
    }
    default:
        return {};
    }
}

void FileListModel::setListing(FileListing listing)
{
    beginResetModel();
    listing_ = std::move(listing);
    times_.reset(0);  // looked at when first asked for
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
    model_->setDirectory(&listed_);
    setItemDelegate(new NameAndTimeDelegate(this, this));
    // The header of the time column: hidden, and taking no room, while the times are not shown.
    headerModel_ = new QStandardItemModel(0, 2, this);
    headerModel_->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Geändert")});
    header_ = new QHeaderView(Qt::Horizontal, this);
    header_->setModel(headerModel_);
    header_->setSectionsClickable(true);
    header_->setSortIndicatorShown(true);
    header_->setSectionResizeMode(0, QHeaderView::Stretch);
    header_->setSectionResizeMode(1, QHeaderView::Fixed);
    header_->setStretchLastSection(false);
    header_->setFocusPolicy(Qt::NoFocus);
    header_->setAccessibleName(QStringLiteral("Spalten der Dateiliste"));
    header_->hide();
    connect(header_, &QHeaderView::sectionClicked, this, [this](int column) { guarded(this, [&] { headerClicked(column); }); });
    connect(header_, &QHeaderView::sectionResized, viewport(), qOverload<>(&QWidget::update));
}

void FileListBox::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    // Only takeNames sets read_, so a list filled by showDirectory before it is first shown is not
    // read twice, and a failed first reading is tried again at the next show.
    if (!read_)
        guarded(this, [this] { reread(); });
}

void FileListBox::showDirectory(ListedDirectory listed)
{
    std::vector<ListedSubdirectory> subdirectories;
    FileListing names = readNames(listed.handle, subdirectories);
    listed_ = std::move(listed);
    takeNames(std::move(names), std::move(subdirectories));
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
    std::vector<ListedSubdirectory> subdirectories;
    FileListing names = readNames(listed_.handle, subdirectories, &model_->listing());
    takeNames(std::move(names), std::move(subdirectories));
}

void FileListBox::refresh()
{
    // Copies of the names, since rereading clears the selection and replaces the storage they lie
    // in.
    std::vector<std::string> kept;
    for (const int i : selectedItemIndexes())
        kept.push_back(name(i));
    // The first row in view is remembered as a number, -1 when the list is empty. Row 0 needs no
    // scrolling back, and a row past the new end is given up.
    const int top = indexAt(QPoint(0, 0)).row();
    reread();
    if (top > 0 && top < count())
        scrollTo(model_->index(top), QAbstractItemView::PositionAtTop);
    // selectListed is used rather than selectNames, which would scroll to the first selected name
    // and undo the position just restored.
    if (!kept.empty())
        selectListed(kept);
}

FileListBox::Whereabouts FileListBox::locate()
{
    if (!listed_.isOpen())
        return Whereabouts::Gone;
    auto& fs = platform::FileSystem::instance();
    // Entering the held directory asks the host where it lies now.
    platform::PathForm now;
    if (fs.enterHeldDirectory(listed_.handle, now) != 0)
        return Whereabouts::Gone;
    platform::HostPath host;
    if (now.empty() || fs.resolveDirectoryExactly(now, host) != 0)
        return Whereabouts::Gone;
    if (now == listed_.pathForm)
        return Whereabouts::Same;
    listed_.pathForm = now;
    listed_.host = host;
    emit listedDirectoryChanged();
    return Whereabouts::Moved;
}

FileListing FileListBox::readNames(const platform::DirectoryHandle& handle,
                                   std::vector<ListedSubdirectory>& subdirectories, const FileListing* expected) const
{
    WaitCursor hourglass;
    ListingReader reader(collator_, subdirectories);
    if (expected)
        reader.reserve(expected->size(), expected->nameBytes());
    // A directory that may be entered but not read lists no files, as it shows none.
    if (const int err = handle.listFiles(reader); err == EACCES)
        return {};
    else if (err != 0)
        throw EInOutError(err);
    return reader.finish();
}

void FileListBox::takeNames(FileListing listing, std::vector<ListedSubdirectory> subdirectories)
{
    subdirectories_ = std::move(subdirectories);
    model_->setListing(std::move(listing));
    // The sort the user chose holds for every reading; a sort by time stopped midway leaves the
    // names in their order.
    if (sortKey_ != FileSortKey::Name || sortOrder_ != Qt::AscendingOrder)
        if (!sortModel(sortKey_, sortOrder_))
            model_->sortRows(FileSortKey::Name, Qt::AscendingOrder);
    read_ = true;
    contextMenuIndex_ = -1;
    setCurrentIndex(QModelIndex());
    clearSelection();
}

bool FileListBox::sortModel(FileSortKey key, Qt::SortOrder order)
{
    if (key == FileSortKey::Name || readingTimes_)
        return model_->sortRows(key, order);
    // The hold ends (and tells of it) while the flag still stands: the list's own reading is no
    // command whose changes it must look at again.
    readingTimes_ = true;
    bool sorted = false;
    {
        const std::shared_ptr<void> hold = readHold_ ? readHold_() : nullptr;
        WaitCursor hourglass;
        const std::size_t total = model_->listing().readCount();
        ui::ProgressWindow progress(window(), static_cast<int>(std::min<std::size_t>(total, INT_MAX)),
                                    [](int done, int all) {
                                        return QStringLiteral("Zeiten werden gelesen …\n%1 von %2").arg(done).arg(all);
                                    });
        try {
            sorted = model_->sortRows(key, order, [&progress](std::size_t done) {
                return progress.advance(static_cast<int>(std::min<std::size_t>(done, INT_MAX)));
            });
        } catch (...) {
            readingTimes_ = false;
            throw;
        }
    }
    readingTimes_ = false;
    return sorted;
}

bool FileListBox::sortBy(FileSortKey key, Qt::SortOrder order)
{
    std::vector<std::string> kept;
    for (const int i : selectedItemIndexes())
        kept.push_back(name(i));
    const std::string current = currentIndex().isValid() ? name(currentIndex().row()) : std::string();
    if (!sortModel(key, order))
        return false;
    sortKey_ = key;
    sortOrder_ = order;
    showSortIndicator();
    // The same names stay selected, the first of them in view.
    if (!kept.empty()) {
        const int first = selectListed(kept);
        if (first >= 0)
            scrollTo(model_->index(first));
    } else if (!current.empty()) {
        const int row = model_->listing().find(current);
        if (row >= 0)
            selectionModel()->setCurrentIndex(model_->index(row), QItemSelectionModel::NoUpdate);
    }
    return true;
}

void FileListBox::headerClicked(int column)
{
    const FileSortKey key = column == 1 ? FileSortKey::Time : FileSortKey::Name;
    const Qt::SortOrder order = key == sortKey_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                     : Qt::AscendingOrder;
    if (!sortBy(key, order))
        showSortIndicator();  // stopped: the indicator goes back to the sort that holds
}

void FileListBox::showSortIndicator()
{
    header_->setSortIndicator(sortKey_ == FileSortKey::Time ? 1 : 0, sortOrder_);
}

void FileListBox::timesMayHaveChanged()
{
    if (readingTimes_)
        return;
    model_->times().forget();
    if (sortKey_ == FileSortKey::Time && model_->listing().size() > 1)
        refresh();
    else
        viewport()->update();
}

int FileListBox::timeColumnWidth() const
{
    const QFontMetrics metrics(font());
    return metrics.horizontalAdvance(QStringLiteral("00.00.0000 00:00:00")) + 2 * metrics.horizontalAdvance(QLatin1Char('x')) +
           style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) * 2 + 4;
}

void FileListBox::setShowTimes(bool show)
{
    if (show == showTimes_)
        return;
    showTimes_ = show;
    const int column = timeColumnWidth();
    if (show) {
        header_->resizeSection(1, column);
        showSortIndicator();
        header_->show();
        resize(width() + column, height());
    } else {
        header_->hide();
        // Off, the list is the list of names in their own order, as without the column.
        if (sortKey_ != FileSortKey::Name || sortOrder_ != Qt::AscendingOrder)
            sortBy(FileSortKey::Name, Qt::AscendingOrder);
        resize(std::max(width() - column, 0), height());
    }
    updateGeometries();
    viewport()->update();
}

void FileListBox::updateGeometries()
{
    // The header takes the top of the frame while it is shown, over the names' full width.
    const int headerHeight = showTimes_ ? header_->sizeHint().height() : 0;
    setViewportMargins(0, headerHeight, 0, 0);
    QListView::updateGeometries();
    if (showTimes_) {
        const QRect pane = viewport()->geometry();
        header_->setGeometry(pane.left(), pane.top() - headerHeight, pane.width(), headerHeight);
    }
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
        // The event counts as handled also over empty space, where an open tip has just been
        // hidden.
        return true;
    }
    return QListView::viewportEvent(event);
}

QString FileListBox::toolTipText(int index) const
{
    const std::string n = name(index);
    const QString shown = texts::nameText(n);
    // Read now, so the tip shows what a stamp would change, also after a change behind the list.
    platform::FileTime time;
    if (const int err = platform::getLastWriteTime(listed_.handle, n, time))
        return shown + (err == ENOENT ? QStringLiteral("\nNicht mehr vorhanden") : QStringLiteral("\nGeändert: unbekannt"));
    // A link says where a stamp reaches: the file it leads to now, by its host path.
    if (identity(index).isLink) {
        const std::string target = platform::linkTargetHostPath(listed_.host.bytes(), n);
        if (!target.empty())
            return shown + QStringLiteral("\nVerknüpfung auf ") + texts::nameText(target) + QStringLiteral(", geändert ") +
                   listedTimeText(time, true);
    }
    return shown + QStringLiteral("\nGeändert: ") + listedTimeText(time, true);
}

platform::PathForm FileListBox::selectedFilePath() const
{
    const int i = itemIndex();
    return i < 0 ? platform::PathForm() : platform::PathForm(platform::joinPathForm(listed_.pathForm.bytes(), name(i)));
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
    // A copy, because a view into the listing would dangle after the next reading. The reference
    // identity() returns has exactly that limit.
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
    // Ranges 4 to 6 and then 1 to 4 are collected as 4, 5, 6, 1, 2, 3, 4 and leave as 1 to 6.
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
    // Any index outside the list, count() included, is treated like -1; the current index is reset
    // too, so the menu key finds no stale name.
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
    // Both sets hold views, not copies: wanted points into names and found into the listing, so
    // neither may change before the function returns.
    const std::unordered_set<std::string_view> wanted(names.begin(), names.end());
    std::unordered_set<std::string_view> found;
    const FileListing& listed = model_->listing();
    QItemSelection selection;
    int first = -1;
    // Walking the rows rather than the names makes first the topmost match, whatever order the
    // caller's names have.
    for (int row = 0; row < count(); ++row) {
        const std::string_view n = listed.name(static_cast<std::size_t>(row));
        if (!wanted.count(n))
            continue;
        found.insert(n);
        if (first < 0)
            first = row;
        selection.select(model_->index(row), model_->index(row));
    }
    // Names are appended in the caller's order, and one that is asked for twice and not listed is
    // reported twice.
    if (missing)
        for (const std::string& n : names)
            if (!found.count(n))
                missing->push_back(n);
    if (first < 0) {
        setItemIndex(-1);
        return -1;
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current name without touching the selection; a selecting flag here would
    // cut several selected names down to one.
    selectionModel()->setCurrentIndex(model_->index(first), QItemSelectionModel::NoUpdate);
    return first;
}

void FileListBox::setContextMenu(QMenu* menu)
{
    // Held in a QPointer, which turns null when the menu's owner deletes it, so the test before
    // opening it stays valid.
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
            // indexAt expects viewport coordinates, so the global position is converted first.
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
        // Stored before the menu opens, because popup returns at once and the menu's actions ask
        // for the row later. It is set even when there is no menu.
        contextMenuIndex_ = at.isValid() ? at.row() : -1;
        if (contextMenu_)
            contextMenu_->popup(where);
    });
    event->accept();
}

}  // namespace lists
