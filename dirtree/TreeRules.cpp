/*
 * Pure tests on attribute bits and path text that read no disk and keep no state, so they can be
 * called in any order.
 */
#include "TreeRules.h"

#include "platform/FileSystem.h"

#include <algorithm>

namespace dirtree {

bool MatchesDirType(tDirType set, std::uint32_t Attr)
{
    const auto has = [set](tdirattr member) { return (set & (1u << member)) != 0; };
    const bool hidden = Attr & platform::attr::Hidden;
    const bool system = Attr & platform::attr::System;
    const bool archive = Attr & platform::attr::Archive;
    if (has(dtAll))
        return true;
    // Each of the three attributes a directory carries must be in the set, and one missing is
    // enough to reject it: hidden plus archive under {dtHidden, dtNormal} is not listed.
    if (hidden && !has(dtHidden))
        return false;
    if (system && !has(dtSystem))
        return false;
    if (archive && !has(dtArchive))
        return false;
    if (has(dtNormal))
        return true;
    return hidden || system || archive;
}

bool IsBelowRecycleBin(const std::string& Path)
{
    std::string lower = Path;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    const std::size_t p = lower.find("\\recycled\\");
    // The pattern is 10 characters long, so something must follow it: in "C:\RECYCLED\" p is 2 and
    // 12 < 12 fails, while "C:\RECYCLED\a" passes.
    return p != std::string::npos && p + 10 < Path.size();
}

bool RootIsReadOnDemand(platform::DriveType type)
{
    switch (type) {
    case platform::DriveType::Unknown:
    case platform::DriveType::NoRootDir:
    case platform::DriveType::Removable:
    case platform::DriveType::CdRom:
    case platform::DriveType::Remote:
        return true;
    default:
        return false;
    }
}

int CountBackslashes(const std::string& S)
{
    return static_cast<int>(std::count(S.begin(), S.end(), '\\'));
}

std::string LeadingPath(const std::string& S, int N)
{
    int seen = 0;
    // With N = 2, "C:\a\b" gives "C:\a\"; N = 0 never matches the count and returns all of S.
    for (std::size_t i = 0; i < S.size(); ++i)
        if (S[i] == '\\' && ++seen == N)
            return S.substr(0, i + 1);
    return S;
}

}  // namespace dirtree
