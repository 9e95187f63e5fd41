#pragma once
// The fixture of the subdirectory search tests, and a search that collects every entry.

#include "FixtureVolumes.h"
#include "platform/FileSystem.h"
#include "platform/SubdirectorySearch.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

using Reading = platform::SubdirectorySearch::Reading;

// Every entry of a search: name -> attributes.
inline std::map<std::string, std::uint32_t> searchAll(const std::string& pattern, Reading reading, int* error = nullptr)
{
    std::map<std::string, std::uint32_t> out;
    platform::SubdirectorySearch search;
    platform::DirEntry entry;
    int err = search.first(pattern, entry, reading);
    if (error)
        *error = err;
    while (err == 0) {
        EXPECT_TRUE(out.emplace(entry.name, entry.attributes).second) << "twice: " << entry.name;
        err = search.next(entry);
    }
    if (error && *error == 0)
        *error = err;
    return out;
}

class SubdirectorySearchTest : public ::testing::Test {
protected:
    testing_support::FixtureVolumes volumes;
    platform::FileSystem& fs = platform::FileSystem::instance();
};

