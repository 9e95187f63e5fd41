#pragma once
// The directory list: carries a directory to the file list, entering it as the process's
// current directory on the way. State without a window; the directory it shows is the file
// list's (ListedDirectory), read there.

#include "ListedDirectory.h"

#include <QObject>
#include <string>

namespace lists {

class FileListBox;

class DirectoryList : public QObject {
    Q_OBJECT
public:
    explicit DirectoryList(FileListBox& files, QObject* parent = nullptr);

    // The list's directory in path form, as the system spells it: the file list's.
    const platform::PathForm& directory() const;
    // Moves to a directory (and so the file list there): opens it once, enters it and hands it
    // to the file list; true when it moved. Empty or the very directory the file list holds (by
    // identity, not by name) does nothing. Throws EInOutError when it cannot be opened or
    // entered, nothing having moved.
    bool setDirectory(const platform::PathForm& path, platform::NameMatch match = platform::NameMatch::ByRule);
    // Moves to the very directory a tree node stands for: every name exactly as the node spells it.
    bool setDirectory(const platform::NodeSpelling& spelling);
    // The list's drive letter.
    char drive() const;
    // Enters a drive's own current directory (its root when that is gone) and takes it.
    void changeDrive(char letter);
    FileListBox& fileList() const { return files_; }

signals:
    // The directory shown is another now, or the same under another path form (a rename on disk).
    void directoryChanged();

private:
    // Enters an open directory and hands it on; throws EInOutError when it cannot be entered.
    void moveTo(ListedDirectory listed);

    FileListBox& files_;
};

}  // namespace lists
