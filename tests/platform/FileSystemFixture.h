#pragma once
// The fixture of the file-system tests: fixture volumes and the process's file system.

#include "FixtureVolumes.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

class FileSystemTest : public ::testing::Test {
protected:
    testing_support::FixtureVolumes volumes;
    platform::FileSystem& fs = platform::FileSystem::instance();
};
