#pragma once
// The drive box: which drive the directory list is on. State without a window.

#include <QObject>
#include <vector>

namespace lists {

class DirectoryList;

class DriveBox : public QObject {
    Q_OBJECT
public:
    explicit DriveBox(QObject* parent = nullptr);

    // The selected drive letter, upper case; at start the drive of the current directory.
    char drive() const { return drive_; }
    // Selects another drive (ignoring case) and moves the directory list to that drive's own
    // current directory; the same letter does nothing. Throws EInOutError when the letter names
    // no drive or the list cannot move there, the box then already showing the new drive.
    void setDrive(char letter);
    // Shows another drive and moves nothing: the directory list has moved there itself.
    void showDrive(char letter);
    // The letters of the drives present.
    std::vector<char> drives() const;
    // The directory list that follows the box's choices (DirectoryList::setDriveBox links both).
    void setDirectoryList(DirectoryList* list) { directoryList_ = list; }

private:
    char drive_;
    DirectoryList* directoryList_ = nullptr;
};

}  // namespace lists
