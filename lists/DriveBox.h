#pragma once
// The drive box: which drive the directory list is on. State without a window.

#include <QObject>
#include <exception>
#include <vector>

namespace ui {

class DriveBox : public QObject {
    Q_OBJECT
public:
    explicit DriveBox(QObject* parent = nullptr);

    // The selected drive letter, upper case; at start the drive of the current directory.
    char drive() const { return drive_; }
    // Selects another drive (ignoring case) and tells the listeners, who move to that drive's
    // own current directory; the same letter does nothing. Throws EInOutError when the letter
    // names no drive, or the error a listener handed to refuseChange, the box then already
    // showing the new drive.
    void setDrive(char letter);
    // Shows another drive without telling anyone: the directory list has moved there itself.
    void showDrive(char letter);
    // A listener of driveChanged that cannot follow hands its error here; setDrive throws it.
    void refuseChange(std::exception_ptr error);
    // The letters of the drives present.
    std::vector<char> drives() const;

signals:
    // The user chose another drive.
    void driveChanged(char letter);

private:
    char drive_;
    std::exception_ptr refusal_;
};

}  // namespace ui
