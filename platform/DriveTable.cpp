/*
 * Keeps one slot per letter and turns each letter into an index through driveIndex, so both cases
 * share a slot and a non-letter is ignored by set and clear and finds nothing. Since set
 * normalises a root on entry, driveOf can compare it with host paths directly. The pointers that
 * find gives point into the slots, so they last only while that drive stays in place.
 */
#include "DriveTable.h"

#include "HostPath.h"

namespace platform {

int driveIndex(char letter)
{
    if (letter >= 'A' && letter <= 'Z')
        return letter - 'A';
    if (letter >= 'a' && letter <= 'z')
        return letter - 'a';
    return -1;
}

void DriveTable::set(char letter, Drive drive)
{
    const int i = driveIndex(letter);
    if (i < 0)
        return;
    drive.hostRoot = normaliseHostPath(drive.hostRoot);
    slots_[i] = std::move(drive);
}

void DriveTable::clear(char letter)
{
    const int i = driveIndex(letter);
    if (i >= 0)
        slots_[i].reset();
}

const Drive* DriveTable::find(char letter) const
{
    const int i = driveIndex(letter);
    return i >= 0 && slots_[i] ? &*slots_[i] : nullptr;
}

Drive* DriveTable::find(char letter)
{
    const int i = driveIndex(letter);
    return i >= 0 && slots_[i] ? &*slots_[i] : nullptr;
}

std::uint32_t DriveTable::logicalDrives() const
{
    std::uint32_t mask = 0;
    for (int i = 0; i < 26; ++i)
        if (slots_[i])
            mask |= 1u << i;
    return mask;
}

std::optional<char> DriveTable::driveOf(const std::string& hostPath) const
{
    std::optional<char> best;
    std::size_t bestLength = 0;
    for (int i = 0; i < 26; ++i) {
        if (!slots_[i])
            continue;
        const std::string& root = slots_[i]->hostRoot;
        if (!isHostPrefix(root, hostPath))
            continue;
        // Roots may nest: with / on C and /mnt/usb on D, both hold /mnt/usb/a and the longer root,
        // D, wins. Of equal roots the lower letter stays.
        if (!best || root.size() > bestLength) {
            best = static_cast<char>('A' + i);
            bestLength = root.size();
        }
    }
    return best;
}

std::optional<char> DriveTable::nextFreeLetter() const
{
    for (int i = 2; i < 26; ++i)
        if (!slots_[i])
            return static_cast<char>('A' + i);
    return std::nullopt;
}

bool DriveTable::empty() const
{
    return logicalDrives() == 0;
}

}  // namespace platform
