#pragma once
// The main window following the disk: watches the file list's directory and every read node of
// the tree, and once a burst of changes settles reads them again, keeping the tree's highlight
// and the file list on the same directory. The list and the tree keep pending reads of their
// own: a change in a neighbour folder never reads the list.

#include "RefreshSchedule.h"
#include "platform/PathForm.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>

class QFileSystemWatcher;
class QTimer;

namespace dirtree {
class Tdirtree;
}

namespace lists {
class DirectoryList;
class FileListBox;
}  // namespace lists

namespace app {

class DiskFollower : public QObject {
    Q_OBJECT
public:
    // `highlightListed` makes the tree highlight the directory the file list shows, or nothing.
    DiskFollower(dirtree::Tdirtree& tree, lists::DirectoryList& directories, lists::FileListBox& files,
                 std::function<void()> highlightListed, QObject* parent = nullptr);

    // Watches what the tree and the list show now.
    void watchShown();
    // Reads the list's directory and every read node again (F5), or once no hold lives.
    void refreshAll();
    // The schedule's views.
    enum View { ListView = 0, TreeView = 1 };
    // Refreshes are held back while a command acts on what the list shows.
    RefreshSchedule& schedule() { return schedule_; }
    // The directories watched now, host paths.
    QStringList watched() const;
    // True while the listed directory is read again on a timer, as no notice can come from it.
    bool pollsListed() const { return !polledHost_.empty(); }

    // How often the listed directory is read where no notices come, while the window is active.
    static constexpr int kPollMs = 2000;
    // Tests make adding a watch fail: `refusal` gives the error code for a host path, 0 to watch.
    static void setWatchRefusal(std::function<int(const std::string& hostPath)> refusal);

signals:
    // The listed directory is now read on a timer (once a directory), or gives notices again.
    void pollingChanged(bool polling);

private:
    void noticed(const QString& hostPath);
    void refresh(RefreshSchedule::Views views);
    // Reads again the tree's nodes that changed (all read ones after F5).
    void refreshTree();
    // Reads the list's directory again, following it where it went; `agreed`: the tree
    // highlighted it before.
    void refreshList(bool agreed);
    // Moves the lists to the nearest ancestor of `gone` that can still be listed.
    void moveToNearestAncestor(const std::string& gone);
    // Starts or stops the timer for the listed directory after its watch was tried.
    void pollListedIfUnnoticed();
    void poll();

    dirtree::Tdirtree& tree_;
    lists::DirectoryList& directories_;
    lists::FileListBox& files_;
    std::function<void()> highlightListed_;
    QFileSystemWatcher* watcher_;
    RefreshSchedule schedule_;
    std::unordered_map<std::string, platform::NodeSpelling> nodeOfHost_;  // watched host path -> node's spelling
    std::set<std::string> changed_;                             // tree nodes' host paths noticed since their last read
    bool everything_ = false;                                   // the next read covers every read node
    QSet<QString> unwatchable_;                                 // directories the system would not watch
    QTimer* poll_;
    std::string polledHost_;  // the listed directory read on the timer, empty for none
};

}  // namespace app
