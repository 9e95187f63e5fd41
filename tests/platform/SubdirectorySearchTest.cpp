#include "FixtureVolumes.h"
#include "platform/FileSystem.h"
#include "platform/SubdirectorySearch.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using platform::FileSystem;
using platform::SubdirectorySearch;
using testing_support::FixtureVolumes;
using Reading = SubdirectorySearch::Reading;

namespace {

// Every entry of a search: name -> attributes.
std::map<std::string, std::uint32_t> searchAll(const std::string& pattern, Reading reading, int* error = nullptr)
{
    std::map<std::string, std::uint32_t> out;
    SubdirectorySearch search;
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

}  // namespace

class SubdirectorySearchTest : public ::testing::Test {
protected:
    FixtureVolumes volumes;
    FileSystem& fs = FileSystem::instance();
};

TEST_F(SubdirectorySearchTest, ListsDirectoriesOnlyLinksFollowedWithTheirAttributes)
{
    const std::string c = volumes.addDrive('C');
    const std::string daten = FixtureVolumes::makeDir(c, "Daten");
    FixtureVolumes::makeDir(daten, "Fotos");
    FixtureVolumes::makeDir(daten, ".versteckt");
    FixtureVolumes::makeDir(daten, "nur lesen");
    ::chmod((daten + "/nur lesen").c_str(), 0555);
    FixtureVolumes::makeDir(daten, "mit\\strich");
    FixtureVolumes::makeFile(daten, "brief.txt");
    ::mkfifo((daten + "/rohr").c_str(), 0644);
    ::symlink((daten + "/Fotos").c_str(), (daten + "/verweis").c_str());
    ::symlink((daten + "/brief.txt").c_str(), (daten + "/dateiverweis").c_str());
    ::symlink((daten + "/weg").c_str(), (daten + "/kaputt").c_str());
    volumes.install(c);

    using namespace platform::attr;
    const std::map<std::string, std::uint32_t> expected = {
        {".", Directory},       {"..", Directory},   {"Fotos", Directory}, {".versteckt", Directory | Hidden},
        {"nur lesen", Directory}, {"verweis", Directory},
    };
    for (Reading reading : {Reading::Streaming, Reading::Whole}) {
        int error = -1;
        EXPECT_EQ(searchAll("C:\\DATEN\\*.*", reading, &error), expected) << static_cast<int>(reading);
        EXPECT_EQ(error, platform::noMoreFilesError());
    }
}

TEST_F(SubdirectorySearchTest, WholeReadingKeepsOfCaseTwinsTheOneThePathRuleResolvesTo)
{
    const std::string c = volumes.addDrive('C');
    for (const char* n : {"foto", "Foto", "fOTO", "Daten", "daten", "Musik"})
        FixtureVolumes::makeDir(c, n);
    volumes.install(c);

    const auto names = [](const std::map<std::string, std::uint32_t>& entries) {
        std::vector<std::string> out;
        for (const auto& [name, attributes] : entries)
            if (name != "." && name != "..")
                out.push_back(name);
        return out;
    };
    EXPECT_EQ(names(searchAll("C:\\*.*", Reading::Whole)), (std::vector<std::string>{"Daten", "Foto", "Musik"}));
    EXPECT_EQ(names(searchAll("C:\\*", Reading::Streaming)),
              (std::vector<std::string>{"Daten", "Foto", "Musik", "daten", "fOTO", "foto"}));
    // The listed twin is the one an upper-case path form resolves to.
    std::string host;
    ASSERT_EQ(fs.resolveDirectory("C:\\FOTO\\", host), 0);
    EXPECT_EQ(host, c + "/Foto");
}

TEST_F(SubdirectorySearchTest, RememberedDirectoriesAnswerOnlyWhereThePathRuleAgrees)
{
    const std::string c = volumes.addDrive('C');
    FixtureVolumes::makeDir(c, "Foto/Urlaub");
    FixtureVolumes::makeDir(c, "foto");
    FixtureVolumes::makeDir(c, "Texte");
    volumes.install(c);
    searchAll("C:\\*.*", Reading::Whole);

    struct Case {
        const char* path;
        const char* host;  // nullptr: not answered from memory
    };
    const Case cases[] = {
        {"C:\\FOTO\\", "Foto"},   // upper case: the first twin by bytes
        {"C:\\Foto", "Foto"},     // exactly the remembered name
        {"C:\\foto\\", nullptr},  // the exact twin "foto" exists; the rule must decide
        {"C:\\TEXTE", "Texte"},
        {"c:\\texte\\", nullptr},
        {"C:\\", nullptr},        // roots come from the drive table
        {"C:\\FEHLT\\", nullptr},
    };
    for (const Case& k : cases) {
        std::string host;
        EXPECT_EQ(platform::FileSystemMemory::rememberedDirectory(fs, k.path, host), k.host != nullptr) << k.path;
        if (k.host) {
            EXPECT_EQ(host, c + "/" + k.host) << k.path;
        }
    }
    // A directory listed under a mixed-case path form gives its children no upper-case memory.
    searchAll("C:\\foto\\*.*", Reading::Whole);
    std::string host;
    EXPECT_FALSE(platform::FileSystemMemory::rememberedDirectory(fs, "C:\\FOTO\\URLAUB\\", host));
    searchAll("C:\\FOTO\\*.*", Reading::Whole);
    ASSERT_TRUE(platform::FileSystemMemory::rememberedDirectory(fs, "C:\\FOTO\\URLAUB\\", host));
    EXPECT_EQ(host, c + "/Foto/Urlaub");
}

TEST_F(SubdirectorySearchTest, ARememberedDirectoryThatWentAwayIsResolvedAfresh)
{
    const std::string c = volumes.addDrive('C');
    FixtureVolumes::makeDir(c, "alt/drin");
    volumes.install(c);
    searchAll("C:\\*.*", Reading::Whole);

    std::filesystem::rename(c + "/alt", c + "/weg");
    FixtureVolumes::makeDir(c, "ALT/neu");
    EXPECT_EQ(searchAll("C:\\ALT\\*.*", Reading::Streaming).count("neu"), 1u);
    std::string host;
    EXPECT_FALSE(platform::FileSystemMemory::rememberedDirectory(fs, "C:\\ALT\\", host));

    int error = 0;
    searchAll("C:\\NIRGENDS\\*.*", Reading::Streaming, &error);
    EXPECT_EQ(error, ENOENT);
    searchAll("C:\\ALT\\*.txt", Reading::Streaming, &error);
    EXPECT_EQ(error, EINVAL);
}
