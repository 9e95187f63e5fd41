/*
 * Keeps one directory in step with the process's current directory and passes it on to a linked
 * file list. A move first proves that the target can be entered, then switches drive if needed,
 * then enters the target and informs the file list last. The drive switch runs through the drive
 * box when one is linked, with a flag holding back the file list meanwhile.
 */
#include "DirectoryList.h"

#include "DriveBox.h"
#include "Exceptions.h"
#include "FileListBox.h"
#include "platform/FileSystem.h"

#include <cerrno>

namespace ui {

namespace {

// Resets a flag when the scope ends, also by an error.
class FlagScope {
public:
    // The end of the scope sets false, not the earlier value, so scopes on one flag must not nest.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

DirectoryList::DirectoryList(QObject* parent) : QObject(parent)
{
    directory_ = platform::FileSystem::instance().currentDirectory();
}

char DirectoryList::drive() const
{
    return directory_.empty() ? 0 : directory_[0];
}

void DirectoryList::changeDrive(char letter)
{
    auto& fs = platform::FileSystem::instance();
    if (const int err = fs.setCurrentDirectory(std::string(1, letter) + ":"))
        throw EInOutError(err);
    directory_ = fs.currentDirectory();
    // Inside setDirectory this is only a stopover; the file list hears just the final directory.
    if (!settingDirectory_ && fileList_)
        fileList_->setDirectory(directory_);
}

void DirectoryList::setDirectory(const std::string& path)
{
    auto& fs = platform::FileSystem::instance();
    if (path.empty() || fs.sameDirectory(path, directory_))
        return;

    // Try the path by entering it, then go back to where we were.
    const std::string absolute = fs.absolutePath(path);
    const std::string saved = fs.currentDirectory();
    // Checked before absolute[0] is read below.
    if (absolute.empty())
        throw EInOutError(EINVAL);
    if (const int err = fs.setCurrentDirectory(absolute))
        throw EInOutError(err);
    fs.setCurrentDirectory(saved);

    if (absolute[0] != drive()) {
        FlagScope scope(settingDirectory_);
        if (driveBox_)
            driveBox_->setDrive(absolute[0]);
        else
            changeDrive(absolute[0]);
    }

    // A failure is ignored, since the absolute path entered next decides.
    fs.setCurrentDirectory(directory_);  // the previous directory; it may be gone
    if (const int err = fs.setCurrentDirectory(absolute))
        throw EInOutError(err);
    directory_ = fs.currentDirectory();
    if (fileList_)
        fileList_->setDirectory(directory_);
}

}  // namespace ui
