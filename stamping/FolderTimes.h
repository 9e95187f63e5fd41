#pragma once
// The folder times of "Alle Dateien einschließlich Unterordner ändern…": after its files, each
// folder the walk read, the listed one included, gets the newest modification time among the
// files and folders the command counted in it (no hidden ones, no links), as they are now,
// deepest first. A folder with none of them is left alone.

#include "StampUndo.h"

#include "platform/DirectoryHandle.h"
#include "platform/SubfolderWalk.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace stamping {

struct FolderTimesOutcome {
    std::size_t changed = 0;
    std::size_t empty = 0;  // left alone: nothing counted in them
    // Folders that could not be stamped, by path below the listed one ("" for it), and why
    // (platform/Errors.h).
    struct Refused {
        std::string path;
        int error = 0;
    };
    std::vector<Refused> refused;
};

// Stamps the folders of `walk` below and at `top`, recording each in `record`, which holds the
// same command's files (begun on `top` with the walk's folders), so one undo takes both back.
// `beforeEach`, when given, is asked before each folder with the number done; false stops there.
FolderTimesOutcome stampFolderTimes(const platform::DirectoryHandle& top, const platform::SubfolderWalk& walk,
                                    StampUndo& record, const std::function<bool(std::size_t done)>& beforeEach = {});

}  // namespace stamping
