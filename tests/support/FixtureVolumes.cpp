#include "FixtureVolumes.h"

#include "platform/FileSystem.h"
#include "platform/MountTable.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace testing_support {

FixtureVolumes::FixtureVolumes()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "stempelix-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    char buffer[PATH_MAX];
    base_ = ::realpath(pattern.c_str(), buffer) ? buffer : pattern;
    savedCwd_ = std::filesystem::current_path().string();
}

FixtureVolumes::~FixtureVolumes()
{
    std::error_code ec;
    std::filesystem::current_path(savedCwd_, ec);
    platform::FileSystem::instance().installDriveTable(platform::hostDriveTable());
    // Tests may leave read-only directories behind; give write bits back before removing.
    for (auto it = std::filesystem::recursive_directory_iterator(base_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(base_, ec);
}

std::string FixtureVolumes::addDrive(char letter, platform::DriveType type, bool hasMedium)
{
    const std::string root = base_ + "/drive_" + std::string(1, letter);
    std::filesystem::create_directories(root);
    platform::Drive drive;
    drive.hostRoot = root;
    drive.type = type;
    drive.hasMedium = hasMedium;
    table_.set(letter, drive);
    return root;
}

void FixtureVolumes::install(const std::string& startDirectory)
{
    if (!startDirectory.empty())
        std::filesystem::current_path(startDirectory);
    platform::FileSystem::instance().installDriveTable(table_);
}

std::string FixtureVolumes::makeDir(const std::string& parent, const std::string& relative)
{
    const std::string path = parent + "/" + relative;
    std::filesystem::create_directories(path);
    return path;
}

std::string FixtureVolumes::makeFile(const std::string& parent, const std::string& relative,
                                     const std::string& contents)
{
    const std::string path = parent + "/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

std::string FixtureVolumes::hostCurrentDirectory()
{
    return std::filesystem::current_path().string();
}

}  // namespace testing_support
