#pragma once
// Temporary directory trees put into a drive table of their own. The process's current
// directory and the host's drive table come back when the fixture ends.

#include "platform/DriveTable.h"

#include <string>

namespace testing_support {

class FixtureVolumes {
public:
    FixtureVolumes();
    ~FixtureVolumes();
    FixtureVolumes(const FixtureVolumes&) = delete;
    FixtureVolumes& operator=(const FixtureVolumes&) = delete;

    // A new temporary directory as the root of a drive; returns its host path.
    std::string addDrive(char letter, platform::DriveType type = platform::DriveType::Fixed, bool hasMedium = true);
    // Puts the drives into effect; enters `startDirectory` (a host path) first when given.
    void install(const std::string& startDirectory = {});

    // The temporary base directory; every drive lies below it.
    const std::string& base() const { return base_; }
    // The host path of `relative` ('/'-separated, as tests write it) below a host directory.
    static std::string join(const std::string& parent, const std::string& relative);
    // Creates a directory (with parents) or a file below a host directory; returns its path.
    static std::string makeDir(const std::string& parent, const std::string& relative);
    static std::string makeFile(const std::string& parent, const std::string& relative,
                                const std::string& contents = "x");
    // The process's current directory as a host path.
    static std::string hostCurrentDirectory();

private:
    std::string base_;
    std::string savedCwd_;
    platform::DriveTable table_;
};

}  // namespace testing_support
