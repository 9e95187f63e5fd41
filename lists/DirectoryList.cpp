/*
 * Moves the program from one directory to another in fixed steps: setDirectory or changeDrive
 * opens the target, then moveTo enters it, records its two spellings and gives the open handle to
 * the file list. A choice in the drive box arrives through changeDrive, while a move begun here is
 * reported back with showDrive. The file list and the drive box are plain pointers that may be
 * null.
 */
#include "DirectoryList.h"

#include "DriveBox.h"
#include "ui/Exceptions.h"
#include "FileListBox.h"

#include <cerrno>

namespace lists {

DirectoryList::DirectoryList(QObject* parent) : QObject(parent)
{
    auto& fs = platform::FileSystem::instance();
    directory_ = fs.currentDirectory();
    fs.resolveDirectory(directory_, host_);
}

char DirectoryList::drive() const
{
    return directory_.empty() ? 0 : directory_[0];
}

void DirectoryList::setDriveBox(DriveBox* box)
{
    // The old box is unlinked before the new one is linked, so passing the same box again leaves
    // it linked.
    if (driveBox_)
        driveBox_->setDirectoryList(nullptr);
    driveBox_ = box;
    if (box)
        box->setDirectoryList(this);
}

void DirectoryList::changeDrive(char letter)
{
    auto& fs = platform::FileSystem::instance();
    platform::DirectoryHandle handle;
    std::string host;
    int err = fs.openDirectory(fs.driveDirectory(letter), handle, host);
    if (err != 0)
        err = fs.openDirectory(std::string(1, letter) + ":\\", handle, host);
    if (err != 0)
        throw ui::EInOutError(err);
    moveTo(std::move(handle), host);
}

bool DirectoryList::setDirectory(const std::string& path, platform::NameMatch match)
{
    if (path.empty())
        return false;
    auto& fs = platform::FileSystem::instance();
    platform::DirectoryHandle handle;
    std::string host;
    if (const int err = fs.openDirectory(path, handle, host, match))
        throw ui::EInOutError(err);
    // Which directory it is counts, not the path text: one replaced under the same name is another.
    if (fileList_ ? handle.isSameDirectory(fileList_->directoryHandle()) : host == host_)
        return false;
    const std::string pathForm = fs.toPathForm(host);
    if (pathForm.empty())
        throw ui::EInOutError(ENOENT);
    // showDrive only changes the letter; setDrive would call changeDrive and move to that drive's
    // current directory instead of this path.
    if (driveBox_ && pathForm[0] != driveBox_->drive())
        driveBox_->showDrive(pathForm[0]);
    moveTo(std::move(handle), host);
    return true;
}

void DirectoryList::followFileList()
{
    if (!fileList_)
        return;
    directory_ = fileList_->directory();
    host_ = fileList_->hostDirectory();
}

void DirectoryList::moveTo(platform::DirectoryHandle handle, const std::string& host)
{
    auto& fs = platform::FileSystem::instance();
    const std::string pathForm = fs.toPathForm(host);
    // Entering comes before the assignments, so a directory that cannot be entered leaves
    // directory_ and host_ as they were. The handle is given away last because entering still
    // needs it.
    if (const int err = fs.enterDirectory(handle, pathForm))
        throw ui::EInOutError(err);
    directory_ = pathForm;
    host_ = host;
    if (fileList_)
        fileList_->showDirectory(std::move(handle), pathForm, host);
}

}  // namespace lists
