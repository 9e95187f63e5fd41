#pragma once
// What the file list takes from a directory entry, shared by the list's reading and the walk
// below a directory (posix/ only).

#include "FileTypes.h"

#include <cstdint>
#include <dirent.h>
#include <optional>

namespace platform::host {

// File systems whose directory entries carry the inode number that a status call gives, so a
// listing may take it from there; elsewhere (overlayfs, FUSE, network mounts) each entry is looked at.
bool entriesCarryInodes(int fd);

// True when a listed entry is a regular file, links followed. Without `identity` only links and
// entries of unknown type are looked at; with it, `identity` learns which object the entry is,
// taken from the entry itself where `entriesDevice` says the directory's entries can be trusted.
// `directory`, where given, learns whether an entry looked at (a link, one of unknown type) is a
// directory, links followed.
bool isListedFile(int fd, const dirent* e, const std::optional<std::uint64_t>& entriesDevice, FileIdentity* identity,
                  bool* directory = nullptr);

// The moment a listing begins, for FileIdentity::listedAt: no birth time of a file made before
// it is later.
std::int64_t listingMoment();

}  // namespace platform::host
