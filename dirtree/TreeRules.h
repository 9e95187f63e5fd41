#pragma once
// The directory tree's rules that need no control: which directories are listed by their
// attributes and their path, which roots are read only on demand, and the path helpers.

#include "platform/DriveTable.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace dirtree {

// Attributes a directory may carry to be listed.
enum tdirattr { dtReadonly, dtHidden, dtSystem, dtArchive, dtNormal, dtAll };

// A set of tdirattr; bit n is the member of ordinal n.
using tDirType = std::uint8_t;

constexpr tDirType dirTypeOf(std::initializer_list<tdirattr> members)
{
    tDirType set = 0;
    for (tdirattr m : members)
        set = static_cast<tDirType>(set | (1u << m));
    return set;
}

// The attribute rule: whether a directory with these attribute bits is listed under `set`.
bool MatchesDirType(tDirType set, std::uint32_t Attr);
// Whether a path lies below a RECYCLED folder, at any depth; the folder itself does not.
// Only a..z are folded, so the positions stay those of Path.
bool IsBelowRecycleBin(const std::string& Path);
// Drives whose roots are read only when the user opens them: their medium may be missing, slow
// to spin up, or, for network drives, on a server that no longer answers and would block the
// only thread.
bool RootIsReadOnDemand(platform::DriveType type);

// The number of backslashes in S.
int CountBackslashes(const std::string& S);
// S up to and including its N-th backslash, or all of S when it has fewer.
std::string LeadingPath(const std::string& S, int N);

}  // namespace dirtree
