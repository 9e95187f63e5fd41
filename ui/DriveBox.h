#pragma once
// The drive box: which drive the directory list is on. State without a window.

#include <QObject>
#include <vector>

namespace ui {

class DirectoryList;

class DriveBox : public QObject {
    Q_OBJECT
public:
    explicit DriveBox(QObject* parent = nullptr);

    // The selected drive letter, upper case; at start the drive of the current directory.
    char drive() const { return drive_; }
    // Selects another drive (ignoring case) and moves the linked directory list to that drive's
    // own current directory; the same letter does nothing. Throws EInOutError when the drive
    // cannot be entered, the box then already showing the new drive.
    void setDrive(char letter);
    // The letters of the drives present.
    std::vector<char> drives() const;

    void setDirList(DirectoryList* list);
    DirectoryList* dirList() const { return dirList_; }

private:
    char drive_;
    DirectoryList* dirList_ = nullptr;
};

}  // namespace ui
