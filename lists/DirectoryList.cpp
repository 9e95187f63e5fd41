#include "DirectoryList.h"

#include "FileListBox.h"
#include "ui/Exceptions.h"

namespace lists {

DirectoryList::DirectoryList(FileListBox& files, QObject* parent) : QObject(parent), files_(files)
{
    connect(&files_, &FileListBox::listedDirectoryChanged, this, &DirectoryList::directoryChanged);
}

const platform::PathForm& DirectoryList::directory() const
{
    return files_.directory();
}

char DirectoryList::drive() const
{
    return directory().empty() ? 0 : directory().bytes()[0];
}

void DirectoryList::changeDrive(char letter)
{
    auto& fs = platform::FileSystem::instance();
    ListedDirectory listed;
    int err = ListedDirectory::open(fs.driveDirectory(letter), platform::NameMatch::ByRule, listed);
    if (err != 0)
        err = ListedDirectory::open(platform::PathForm(std::string(1, letter) + ":\\"), platform::NameMatch::ByRule, listed);
    if (err != 0)
        throw ui::EInOutError(err);
    moveTo(std::move(listed));
}

bool DirectoryList::setDirectory(const platform::PathForm& path, platform::NameMatch match)
{
    if (path.empty())
        return false;
    ListedDirectory listed;
    if (const int err = ListedDirectory::open(path, match, listed))
        throw ui::EInOutError(err);
    // Which directory it is counts, not the path text: one replaced under the same name is another.
    if (listed.isSameDirectory(files_.listed()))
        return false;
    moveTo(std::move(listed));
    return true;
}

bool DirectoryList::setDirectory(const platform::NodeSpelling& spelling)
{
    return setDirectory(platform::PathForm(spelling.bytes()), platform::NameMatch::Exactly);
}

void DirectoryList::moveTo(ListedDirectory listed)
{
    auto& fs = platform::FileSystem::instance();
    if (const int err = fs.enterDirectory(listed.handle, listed.pathForm))
        throw ui::EInOutError(err);
    files_.showDirectory(std::move(listed));
}

}  // namespace lists
