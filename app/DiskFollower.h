#pragma once
// The main window following the disk: watches the file list's directory and every read node of
// the tree, and once a burst of changes settles reads them again, keeping the tree's highlight
// and the file list on the same directory.

#include "ui/RefreshSchedule.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>

class QFileSystemWatcher;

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
    // Refreshes are held back while a command acts on what the list shows.
    ui::RefreshSchedule& schedule() { return schedule_; }
    // The directories watched now, host paths.
    QStringList watched() const;

private:
    void noticed(const QString& hostPath);
    void refresh();
    // Moves the lists to the nearest ancestor of `gone` that can still be listed.
    void moveToNearestAncestor(const std::string& gone);

    dirtree::Tdirtree& tree_;
    lists::DirectoryList& directories_;
    lists::FileListBox& files_;
    std::function<void()> highlightListed_;
    QFileSystemWatcher* watcher_;
    ui::RefreshSchedule schedule_;
    std::unordered_map<std::string, std::string> nodeOfHost_;  // watched host path -> node's spelled path
    std::set<std::string> changed_;                             // host paths noticed since the last read
    bool everything_ = false;                                   // the next read covers every read node
    QSet<QString> unwatchable_;                                 // directories the system would not watch
};

}  // namespace app
