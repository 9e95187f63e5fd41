#pragma once
// The fixture of the file-system tests: fixture volumes and the process's file system.

#include "FixtureVolumes.h"
#include "platform/DirectoryHandle.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#ifdef _WIN32
#include "win32/Win32TestSupport.h"
#endif

class FileSystemTest : public ::testing::Test {
protected:
    // False under Wine, which names a held directory by the name it was opened by, also after a
    // rename; Linux and Windows follow the directory.
    static bool hostTellsWhereAHeldDirectoryWent()
    {
#ifdef _WIN32
        return !testing_support::win32::runsUnderWine();
#else
        return true;
#endif
    }

    testing_support::FixtureVolumes volumes;
    platform::FileSystem& fs = platform::FileSystem::instance();

    // What the file list shows of the process's current directory, read through `handle`, which
    // stays open on it.
    static std::vector<std::string> filesOfCurrentDirectory(platform::DirectoryHandle& handle)
    {
        std::vector<std::string> names;
        EXPECT_EQ(handle.openCurrent(), 0);
        EXPECT_EQ(handle.listFiles(names), 0);
        return names;
    }
};
