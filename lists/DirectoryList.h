#pragma once
// The directory list: carries a directory to the file list, entering it as the process's
// current directory on the way. State without a window.

#include "platform/FileSystem.h"

#include <QObject>
#include <string>

namespace lists {

class DriveBox;
class FileListBox;

class DirectoryList : public QObject {
    Q_OBJECT
public:
    explicit DirectoryList(QObject* parent = nullptr);

    // The list's directory in path form, as the system spells it.
    const std::string& directory() const { return directory_; }
    // Moves to a directory (and so the file list there): opens it once, shows its drive in the
    // drive box, enters it and hands it to the file list; true when it moved. Empty or the very
    // directory the file list holds (by identity, not by name) does nothing. Throws EInOutError
    // when it cannot be opened or entered, nothing having moved.
    bool setDirectory(const std::string& path, platform::NameMatch match = platform::NameMatch::ByRule);
    // Takes the file list's directory as its own, after the list followed a rename on disk.
    void followFileList();
    // The list's drive letter.
    char drive() const;
    // Enters a drive's own current directory (its root when that is gone) and takes it.
    void changeDrive(char letter);

    void setFileList(FileListBox* list) { fileList_ = list; }
    FileListBox* fileList() const { return fileList_; }
    // Follows the drive box's choices (the box calls changeDrive) and shows it the drives this
    // list moves to.
    void setDriveBox(DriveBox* box);

private:
    // Enters an open directory and hands it on; throws EInOutError when it cannot be entered.
    void moveTo(platform::DirectoryHandle handle, const std::string& host);

    std::string directory_;
    std::string host_;  // the host directory of directory_
    FileListBox* fileList_ = nullptr;
    DriveBox* driveBox_ = nullptr;
};

}  // namespace lists
