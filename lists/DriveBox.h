#pragma once
// The drive box: which drive the directory list is on. State without a window.

#include <QObject>
#include <vector>

namespace lists {

class DirectoryList;

class DriveBox : public QObject {
    Q_OBJECT
public:
    // Follows `directories` wherever it moves, and moves it to the drives chosen here.
    explicit DriveBox(DirectoryList& directories, QObject* parent = nullptr);

    // The selected drive letter, upper case; at start the drive of the current directory.
    char drive() const { return drive_; }
    // Selects another drive (ignoring case) and moves the directory list to that drive's own
    // current directory; the same letter does nothing. Throws EInOutError when the letter names
    // no drive or the list cannot move there, the box then already showing the new drive.
    void setDrive(char letter);
    // The letters of the drives present.
    std::vector<char> drives() const;

private:
    // Shows another drive and moves nothing: the directory list has moved there itself.
    void showDrive(char letter);

    char drive_;
    DirectoryList& directories_;
};

}  // namespace lists
