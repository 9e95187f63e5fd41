#pragma once
// The fixture of the file-system tests: fixture volumes and the process's file system.

#include "FixtureVolumes.h"
#include "platform/DirectoryHandle.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class FileSystemTest : public ::testing::Test {
protected:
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
