#include "FileListBox.h"

#include "ui/CutOffToolTip.h"
#include "ui/EventGuard.h"
#include "ui/Exceptions.h"
#include "ui/WaitCursor.h"
#include "platform/FileSystem.h"
#include "platform/LastWriteTime.h"
#include "platform/PathForm.h"
#include "shell/NameText.h"

#include <QDateTime>
#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>
#include <cerrno>

namespace lists {

using ui::EInOutError;
using ui::guarded;
using ui::plainToolTipText;
using ui::WaitCursor;

FileListModel::FileListModel(QObject* parent) : QAbstractListModel(parent) {}

int FileListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(listing_.names.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= static_cast<int>(listing_.names.size()))
        return {};
    const std::string& n = listing_.names[static_cast<std::size_t>(index.row())];
    return shell::nameText(n);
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
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    directory_ = platform::FileSystem::instance().currentDirectory();
}

void FileListBox::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    if (!read_)
        guarded(this, [this] { reread(); });
}

void FileListBox::showDirectory(platform::DirectoryHandle handle, const std::string& pathForm, const std::string& host)
{
    FileListing names = readNames(handle);
    directory_ = pathForm;
    host_ = host;
    handle_ = std::move(handle);
    takeNames(std::move(names));
}

void FileListBox::reread()
{
    if (!handle_.isOpen()) {
        // The first reading: the directory the process started in, where the list begins.
        auto& fs = platform::FileSystem::instance();
        platform::DirectoryHandle handle;
        std::string host;
        if (const int err = fs.openDirectory(directory_, handle, host))
            throw EInOutError(err);
        FileListing names = readNames(handle);
        host_ = host;
        handle_ = std::move(handle);
        takeNames(std::move(names));
        return;
    }
    takeNames(readNames(handle_));
}

void FileListBox::refresh()
{
    const int selected = itemIndex();
    const std::string kept = selected < 0 ? std::string() : name(selected);
    const int top = indexAt(QPoint(0, 0)).row();
    reread();
    if (top > 0 && top < count())
        scrollTo(model_->index(top), QAbstractItemView::PositionAtTop);
    if (kept.empty())
        return;
    const auto& names = model_->names();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == kept) {
            setItemIndex(static_cast<int>(i));
            break;
        }
}

FileListBox::Whereabouts FileListBox::locate()
{
    if (!handle_.isOpen())
        return Whereabouts::Gone;
    auto& fs = platform::FileSystem::instance();
    // Entering the held directory asks the host where it lies now; the process's current
    // directory stays with the list in any case.
    if (handle_.enter() != 0)
        return Whereabouts::Gone;
    const std::string now = fs.currentDirectory();
    std::string host;
    if (now.empty() || fs.resolveDirectoryExactly(now, host) != 0)
        return Whereabouts::Gone;
    if (now == directory_)
        return Whereabouts::Same;
    fs.enterDirectory(handle_, now);
    directory_ = now;
    host_ = host;
    return Whereabouts::Moved;
}

FileListing FileListBox::readNames(const platform::DirectoryHandle& handle) const
{
    WaitCursor hourglass;
    FileListing read;
    // A directory that may be entered but not read lists no files, as it shows none.
    if (const int err = handle.listFiles(read.names, &read.identities); err != 0 && err != EACCES)
        throw EInOutError(err);
    const std::vector<std::size_t> order = collator_.sortedOrder(read.names);
    FileListing sorted;
    sorted.names.reserve(order.size());
    sorted.identities.reserve(order.size());
    for (std::size_t i : order) {
        sorted.names.push_back(std::move(read.names[i]));
        sorted.identities.push_back(read.identities[i]);
    }
    return sorted;
}

void FileListBox::takeNames(FileListing listing)
{
    model_->setListing(std::move(listing));
    read_ = true;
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
    const std::string& n = name(index);
    const QString shown = shell::nameText(n);
    // Read now, so the tip shows what a stamp would change, also after a change behind the list.
    platform::FileTime time;
    if (const int err = platform::getLastWriteTime(handle_, n, time))
        return shown + (err == ENOENT ? QStringLiteral("\nNicht mehr vorhanden") : QStringLiteral("\nGeändert: unbekannt"));
    const QDateTime local = QDateTime::fromSecsSinceEpoch(time.seconds);
    return shown + QStringLiteral("\nGeändert: ") + local.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

std::string FileListBox::selectedFilePath() const
{
    const int i = itemIndex();
    return i < 0 ? std::string() : platform::joinPathForm(directory_, name(i));
}

int FileListBox::count() const
{
    return static_cast<int>(model_->names().size());
}

const std::string& FileListBox::name(int index) const
{
    return model_->names().at(static_cast<std::size_t>(index));
}

const platform::FileIdentity& FileListBox::identity(int index) const
{
    return model_->identities().at(static_cast<std::size_t>(index));
}

int FileListBox::itemIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

void FileListBox::setItemIndex(int index)
{
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentIndex(QModelIndex());
        return;
    }
    setCurrentIndex(model_->index(index));
}

std::vector<std::string> FileListBox::selectNames(const std::vector<std::string>& names)
{
    const std::vector<std::string>& listed = model_->names();
    std::vector<std::string> missing;
    int first = -1;
    for (const std::string& n : names) {
        const auto at = std::find(listed.begin(), listed.end(), n);
        if (at == listed.end()) {
            missing.push_back(n);
            continue;
        }
        const int row = static_cast<int>(at - listed.begin());
        if (first < 0 || row < first)
            first = row;
    }
    setItemIndex(first);
    if (first >= 0)
        scrollTo(model_->index(first));
    return missing;
}

}  // namespace lists
