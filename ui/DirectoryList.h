#pragma once
// The directory list: carries a directory to the file list, entering it as the process's
// current directory on the way. State without a window.

#include <QObject>
#include <string>

namespace ui {

class DriveBox;
class FileListBox;

class DirectoryList : public QObject {
    Q_OBJECT
public:
    explicit DirectoryList(QObject* parent = nullptr);

    // The list's directory in path form, as the system spells it.
    const std::string& directory() const { return directory_; }
    // Moves to a directory (and so the file list there); empty or the same directory does
    // nothing. Throws EInOutError when it cannot be entered.
    void setDirectory(const std::string& path);
    // The list's drive letter.
    char drive() const;
    // Called by the drive box: enters the drive's own current directory and takes it.
    void changeDrive(char letter);

    void setFileList(FileListBox* list) { fileList_ = list; }
    FileListBox* fileList() const { return fileList_; }
    void setDriveBox(DriveBox* box) { driveBox_ = box; }

private:
    std::string directory_;
    FileListBox* fileList_ = nullptr;
    DriveBox* driveBox_ = nullptr;
    bool settingDirectory_ = false;  // a drive change inside setDirectory moves nothing yet
};

}  // namespace ui
