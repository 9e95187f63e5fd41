#pragma once
// The host's file system seen through drive letters: resolution of path forms, the current
// directory with its per-drive memory, and attributes. One instance serves the whole process.

#include "DirectoryHandle.h"
#include "DriveTable.h"
#include "PathForm.h"
#include "Errors.h"
#include "HostPath.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

// How the names of a path form are matched to the host's.
enum class NameMatch {
    ByRule,   // each name exactly if it exists, else the one that matches ignoring the case of a..z
    Exactly,  // each name exactly as written
};

class FileSystem {
public:
    // The process's instance; built from the host's mount table on first use.
    static FileSystem& instance();

    // Replaces the drive table (tests build their own); the per-drive memory starts anew from
    // the process's current directory and the remembered listings are forgotten.
    void installDriveTable(DriveTable table);
    const DriveTable& drives() const { return drives_; }
    std::uint32_t logicalDrives() const { return drives_.logicalDrives(); }
    // The type of the drive that a root path such as "C:\" names; NoRootDir when there is none.
    DriveType driveType(const PathForm& rootPath) const;

    // A path form made absolute (drive, lexical "." and ".."), "C:\A\B" without trailing
    // backslash; empty when it is no valid path form or names no drive.
    PathForm absolutePath(const PathForm& pathForm) const;
    // The host directory a path form names: each name exactly if it exists, else the one that
    // matches ignoring the case of a..z (the first by bytes among several). 0 or an error code (Errors.h).
    int resolveDirectory(const PathForm& pathForm, HostPath& hostPath);
    // The host directory a path form names with every name exactly as written; NotFound when any
    // of them is not there in that spelling. 0 or an error code.
    int resolveDirectoryExactly(const PathForm& pathForm, HostPath& hostPath);
    // Like resolveDirectory for the directory part, but the last name is taken exactly.
    int resolveFile(const PathForm& pathForm, HostPath& hostPath);
    // The path form of an absolute host path ("C:\home\anna"), empty when no drive holds it or a
    // name on the way holds a backslash, which the path form cannot carry.
    PathForm toPathForm(const HostPath& hostPath) const;

    // Opens the directory a path form names, through the directories remembered from earlier
    // listings where the path rule allows (one that is gone is forgotten and the path resolved
    // afresh), else by resolution; `hostPath` gets its host path. For entering, a directory that
    // may be entered but not read is opened all the same. 0 or an error code.
    int openDirectory(const PathForm& pathForm, DirectoryHandle& handle, HostPath& hostPath,
                      NameMatch match = NameMatch::ByRule, DirectoryHandle::Use use = DirectoryHandle::Use::Enter);
    // The host directory of a path form, from the remembered directories where the path rule
    // allows, else resolved. 0 or an error code.
    int lookUpDirectory(const PathForm& pathForm, HostPath& hostPath);
    // Makes an open directory the process's current directory and the last one entered on the
    // drive of `pathForm`, its path form. 0 or an error code.
    int enterDirectory(const DirectoryHandle& handle, const PathForm& pathForm);
    // Makes an open directory the process's current directory wherever it lies now, and tells
    // its path form now (empty when no drive holds it), remembered as the last one entered on its
    // drive: one change of directory, where a rename behind the caller's back is found. 0 or an
    // error code.
    int enterHeldDirectory(const DirectoryHandle& handle, PathForm& pathForm);

    // Enters a directory; a bare "X:" enters that drive's remembered directory, or its root
    // when that is gone. 0 or an error code (Errors.h).
    int setCurrentDirectory(const PathForm& pathForm);
    // The process's current directory in path form, as the host spells it; empty when no drive
    // holds it.
    PathForm currentDirectory() const;
    // The last directory entered on a drive (its root until one was entered).
    PathForm driveDirectory(char letter) const;

    // The host path that a node's spelling names, worked out from the text alone (no disk
    // access, no lookup); empty when it names no drive.
    HostPath spelledHostPath(const NodeSpelling& spelling) const;

    // Attributes of what a path form names, or attr::Invalid.
    std::uint32_t fileAttributes(const PathForm& pathForm);

    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

private:
    // The scans of subdirectories fill the memory; tests look into it.
    friend class SubdirectorySearch;
    friend struct FileSystemMemory;

    // Remembers the subdirectories that a listing of hostDir found, so that later resolutions
    // by letter case need not scan it again.
    void rememberListing(const std::string& hostDir, const std::vector<std::string>& subdirectories);

    // Remembers what a scan of the directory `pathForm` (on the host `hostDir`) found: its
    // subdirectories, each the one name of its case twins that the path rule resolves to. Later
    // resolutions by letter case need not scan it again, and when `pathForm` is written in upper
    // case, as tree nodes are, each subdirectory's host directory is remembered under its path form.
    void rememberSubdirectories(const PathForm& pathForm, const HostPath& hostDir,
                                const std::vector<std::string>& subdirectories);
    // The remembered host directory of a path form, given only when the path rule is sure to pick
    // the same one: every name equal to the host's or written in upper case. Reads no disk.
    bool rememberedDirectory(const PathForm& pathForm, HostPath& hostPath) const;
    // Forgets a remembered directory, e.g. one that could no longer be opened.
    void forgetDirectory(const PathForm& pathForm);

    FileSystem();
    // A path form made absolute and taken apart, counted as one lookup; nullopt when invalid.
    std::optional<PathFormParts> lookupParts(const PathForm& pathForm) const;
    // absolutePath on the bytes of a path form.
    std::string absoluteBytes(const std::string& pathForm) const;
    int resolveName(const std::string& hostDir, const std::string& name, std::string& hostPath);
    int scanSubdirectories(const std::string& hostDir);
    int resolveParts(char drive, const std::vector<std::string>& components, std::size_t count,
                     std::string& hostPath);

    // Upper-cased name -> the one directory name it resolves to, per listed host directory.
    using Listing = std::unordered_map<std::string, std::string>;

    DriveTable drives_;
    std::array<PathForm, 26> driveDirs_;
    std::unordered_map<std::string, Listing> listings_;
    // Upper-case absolute path form (C:\A\B) -> host directory, from rememberSubdirectories.
    std::unordered_map<std::string, std::string> directories_;
};

// What the memory of remembered directories answers, read without any disk access (for tests).
struct FileSystemMemory {
    static bool rememberedDirectory(const FileSystem& fs, const PathForm& pathForm, HostPath& hostPath)
    {
        return fs.rememberedDirectory(pathForm, hostPath);
    }
};

}  // namespace platform
