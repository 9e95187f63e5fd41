#include "DiskFollower.h"

#include "dirtree/Tdirtree.h"
#include "platform/FileSystem.h"
#include "platform/PathForm.h"
#include "lists/DirectoryList.h"
#include "ui/Exceptions.h"
#include "lists/FileListBox.h"
#include "texts/NameText.h"

#include <QFileSystemWatcher>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace app {

namespace {

std::string hostBytes(const QString& path)
{
    return texts::nameBytes(path);
}

QString hostText(const std::string& path)
{
    return texts::nameText(path);
}

std::function<int(const std::string&)>& watchRefusal()
{
    static std::function<int(const std::string&)> refusal;
    return refusal;
}

void collectRead(dirtree::TTreeNode* node, std::vector<platform::NodeSpelling>& spelled)
{
    for (; node; node = node->getNextSibling()) {
        if (!node->Data() || !node->Data()->Loaded)
            continue;
        spelled.push_back(node->Data()->Spelling);
        collectRead(node->getFirstChild(), spelled);
    }
}

}  // namespace

DiskFollower::DiskFollower(dirtree::Tdirtree& tree, lists::DirectoryList& directories, lists::FileListBox& files,
                           std::function<void()> highlightListed, QObject* parent)
    : QObject(parent),
      tree_(tree),
      directories_(directories),
      files_(files),
      highlightListed_(std::move(highlightListed)),
      watcher_(new QFileSystemWatcher(this)),
      schedule_(2, [this](RefreshSchedule::Views views) { refresh(views); }, this),
      poll_(new QTimer(this))
{
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &DiskFollower::noticed);
    poll_->setInterval(kPollMs);
    connect(poll_, &QTimer::timeout, this, &DiskFollower::poll);
}

void DiskFollower::setWatchRefusal(std::function<int(const std::string& hostPath)> refusal)
{
    watchRefusal() = std::move(refusal);
}

void DiskFollower::noticed(const QString& hostPath)
{
    const std::string host = hostBytes(hostPath);
    if (host == files_.hostDirectory().bytes())
        schedule_.notice(ListView);
    if (nodeOfHost_.count(host)) {
        changed_.insert(host);
        schedule_.notice(TreeView);
    }
}

void DiskFollower::refreshAll()
{
    everything_ = true;
    unwatchable_.clear();
    schedule_.refreshNow();
}

QStringList DiskFollower::watched() const
{
    return watcher_->directories();
}

void DiskFollower::watchShown()
{
    auto& fs = platform::FileSystem::instance();
    std::vector<platform::NodeSpelling> spelled;
    collectRead(tree_.Items()->GetFirstNode(), spelled);
    std::unordered_map<std::string, platform::NodeSpelling> nodeOfHost;
    for (const platform::NodeSpelling& s : spelled) {
        std::string host = fs.spelledHostPath(s).bytes();
        if (!host.empty())
            nodeOfHost.emplace(host, s);
    }
    QStringList wanted;
    for (const auto& [host, s] : nodeOfHost)
        wanted.push_back(hostText(host));
    if (!files_.hostDirectory().empty())
        wanted.push_back(hostText(files_.hostDirectory().bytes()));
    wanted.removeDuplicates();
    const QStringList now = watcher_->directories();
    // Sets, so that a tree of many opened directories is compared in one pass each.
    const QSet<QString> nowSet(now.begin(), now.end());
    const QSet<QString> wantedSet(wanted.begin(), wanted.end());
    QStringList gone, added;
    for (const QString& p : now)
        if (!wantedSet.contains(p))
            gone.push_back(p);
    for (const QString& p : wanted)
        if (!nowSet.contains(p))
            added.push_back(p);
    if (!gone.isEmpty())
        watcher_->removePaths(gone);
    // Where the system gives no notices (watch limits, unreadable directories, some mounts), F5
    // still reads again; such a directory is not tried again until then.
    QStringList tried;
    for (const QString& p : added) {
        if (unwatchable_.contains(p))
            continue;
        if (watchRefusal() && watchRefusal()(hostBytes(p)) != 0)
            unwatchable_.insert(p);
        else
            tried.push_back(p);
    }
    if (!tried.isEmpty())
        for (const QString& p : watcher_->addPaths(tried))
            unwatchable_.insert(p);
    nodeOfHost_ = std::move(nodeOfHost);
    pollListedIfUnnoticed();
}

void DiskFollower::pollListedIfUnnoticed()
{
    const std::string& listed = files_.hostDirectory().bytes();
    // No notice comes where the watch could not be added (the system's limit, a file system it
    // cannot watch) nor, for changes made elsewhere, from network and FUSE volumes.
    const bool unnoticed = !listed.empty() && files_.directoryHandle().isOpen() &&
                           (unwatchable_.contains(hostText(listed)) || !files_.directoryHandle().givesChangeNotices());
    if (!unnoticed) {
        if (!polledHost_.empty()) {
            polledHost_.clear();
            poll_->stop();
            emit pollingChanged(false);
        }
        return;
    }
    if (polledHost_ == listed)
        return;
    polledHost_ = listed;
    poll_->start();
    emit pollingChanged(true);
}

void DiskFollower::poll()
{
    // Only while the user looks at the window, and never in the middle of a command; a read
    // already waiting covers this one.
    const auto* window = files_.window();
    if (!window || !window->isActiveWindow() || schedule_.held() || schedule_.pending(ListView))
        return;
    schedule_.refreshNow(RefreshSchedule::Views{1} << ListView);
}

void DiskFollower::moveToNearestAncestor(const std::string& gone)
{
    std::string path = platform::withoutTrailingSeparator(gone);
    while (path.size() > 3) {
        const std::size_t cut = path.rfind('\\');
        path.erase(cut == 2 ? 3 : cut);
        try {
            directories_.setDirectory(platform::PathForm(path), platform::NameMatch::Exactly);
            return;
        } catch (const ui::EInOutError&) {
            // gone too: one further up
        }
    }
    files_.refresh();  // not even the root is left: a list of what the gone directory still holds, nothing
}

void DiskFollower::refresh(RefreshSchedule::Views views)
{
    const auto listedNow = [this] { return platform::nodeSpellingOf(files_.directory()); };
    const bool agreed = tree_.Highlights(listedNow());
    bool list = views & (RefreshSchedule::Views{1} << ListView);
    if (views & (RefreshSchedule::Views{1} << TreeView)) {
        refreshTree();
        // The tree saw the listed directory go (renamed or removed under an opened node): the
        // list follows it now.
        if (agreed && !tree_.Highlights(listedNow()))
            list = true;
    }
    if (list)
        refreshList(agreed);
    watchShown();
}

void DiskFollower::refreshTree()
{
    std::vector<platform::NodeSpelling> nodes;
    if (everything_) {
        collectRead(tree_.Items()->GetFirstNode(), nodes);
    } else {
        for (const std::string& host : changed_) {
            const auto hit = nodeOfHost_.find(host);
            if (hit != nodeOfHost_.end())
                nodes.push_back(hit->second);
        }
    }
    everything_ = false;
    changed_.clear();
    for (const platform::NodeSpelling& spelled : nodes)
        tree_.RereadChildren(tree_.FindSpelledNode(spelled.bytes()));
}

void DiskFollower::refreshList(bool agreed)
{
    // A list that never read a directory (a failed move at start) has nothing to follow.
    if (!files_.directoryHandle().isOpen())
        return;
    const std::string listedBefore = files_.directory().bytes();
    const lists::FileListBox::Whereabouts where = files_.locate();
    if (where != lists::FileListBox::Whereabouts::Same) {
        // The listed directory's old and new parents, whether or not their notices came.
        for (const std::string& p : {listedBefore, files_.directory().bytes()}) {
            const std::string trimmed = platform::withoutTrailingSeparator(p);
            const std::size_t cut = trimmed.rfind('\\');
            if (cut != std::string::npos && trimmed.size() > 3)
                tree_.RereadChildren(tree_.FindSpelledNode(platform::withTrailingSeparator(trimmed.substr(0, cut + 1))));
        }
    }
    // Then the list, and the highlight on the directory it shows; a highlight already there
    // stays as it is, scrolled where the user left it.
    switch (where) {
    case lists::FileListBox::Whereabouts::Same:
    case lists::FileListBox::Whereabouts::Moved:
        files_.refresh();
        break;
    case lists::FileListBox::Whereabouts::Gone:
        moveToNearestAncestor(listedBefore);
        break;
    }
    if ((agreed || where == lists::FileListBox::Whereabouts::Gone) &&
        !tree_.Highlights(platform::nodeSpellingOf(files_.directory())))
        highlightListed_();
}

}  // namespace app
