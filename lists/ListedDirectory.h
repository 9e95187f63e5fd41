#pragma once
// The directory the lists show: held open, with its path form as the system spells it, its host
// path and which directory it is. The file list owns the one value; the directory list and the
// drive box read it there and hear of its changes by the file list's signal.

#include "platform/DirectoryHandle.h"
#include "platform/FileSystem.h"

#include <string>

namespace lists {

struct ListedDirectory {
    platform::DirectoryHandle handle;
    platform::PathForm pathForm;
    platform::HostPath host;
    platform::DirectoryIdentity identity;

    bool isOpen() const { return handle.isOpen(); }
    // True when `other` holds the very same directory, whatever names reach either now.
    bool isSameDirectory(const ListedDirectory& other) const
    {
        return isOpen() && other.isOpen() && identity == other.identity;
    }

    // Opens the directory a path form names, as FileSystem::openDirectory does, and learns its
    // path form as the system spells it (once) and its identity. 0 or an error code; NotFound
    // where no drive holds what was opened.
    static int open(const platform::PathForm& path, platform::NameMatch match, ListedDirectory& listed);
};

}  // namespace lists
