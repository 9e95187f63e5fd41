#include "DriveBox.h"

#include "DirectoryList.h"
#include "ui/Exceptions.h"
#include "platform/DriveTable.h"
#include "platform/FileSystem.h"

#include <cerrno>

namespace lists {

DriveBox::DriveBox(DirectoryList& directories, QObject* parent) : QObject(parent), directories_(directories)
{
    const char listed = directories_.drive();
    drive_ = listed ? listed : 'C';
    connect(&directories_, &DirectoryList::directoryChanged, this, [this] { showDrive(directories_.drive()); });
}

void DriveBox::setDrive(char letter)
{
    const int index = platform::driveIndex(letter);
    if (index < 0)
        throw ui::EInOutError(ENODEV);
    const char upper = static_cast<char>('A' + index);
    if (upper == drive_)
        return;
    drive_ = upper;
    directories_.changeDrive(upper);
}

void DriveBox::showDrive(char letter)
{
    const int index = platform::driveIndex(letter);
    if (index >= 0)
        drive_ = static_cast<char>('A' + index);
}

std::vector<char> DriveBox::drives() const
{
    std::vector<char> out;
    const std::uint32_t mask = platform::FileSystem::instance().logicalDrives();
    // Bit 0 stands for A, so a mask with bits 2 and 3 set gives C and D, in alphabetical order.
    for (int i = 0; i < 26; ++i)
        if (mask & (1u << i))
            out.push_back(static_cast<char>('A' + i));
    return out;
}

}  // namespace lists
