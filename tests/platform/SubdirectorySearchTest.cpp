#include "SubdirectorySearchFixture.h"
#include "platform/Errors.h"

#include <filesystem>

using platform::HostPath;
using platform::PathForm;

using testing_support::FixtureVolumes;

TEST_F(SubdirectorySearchTest, ARememberedDirectoryThatWentAwayIsResolvedAfresh)
{
    const std::string c = volumes.addDrive('C');
    FixtureVolumes::makeDir(c, "alt/drin");
    volumes.install(c);
    searchAll("C:\\*.*", Reading::Whole);

    std::filesystem::rename(FixtureVolumes::join(c, "alt"), FixtureVolumes::join(c, "weg"));
    FixtureVolumes::makeDir(c, "ALT/neu");
    EXPECT_EQ(searchAll("C:\\ALT\\*.*", Reading::Streaming).count("neu"), 1u);
#ifndef _WIN32
    // On Windows the old name still reaches the new directory, so the memory may keep it.
    HostPath host;
    EXPECT_FALSE(platform::FileSystemMemory::rememberedDirectory(fs, PathForm("C:\\ALT\\"), host));
#endif

    int error = 0;
    searchAll("C:\\NIRGENDS\\*.*", Reading::Streaming, &error);
    EXPECT_EQ(error, platform::error::NotFound);
    searchAll("C:\\ALT\\*.txt", Reading::Streaming, &error);
    EXPECT_EQ(error, platform::error::InvalidArgument);
}
