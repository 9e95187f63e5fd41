#include "SubdirectorySearchFixture.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using platform::HostPath;
using platform::PathForm;

using testing_support::FixtureVolumes;

// What only a POSIX host can hold: case twins, FIFOs, links, modes, backslashes in names.

TEST_F(SubdirectorySearchTest, ListsDirectoriesOnlyLinksFollowedWithTheirAttributes)
{
    const std::string c = volumes.addDrive('C');
    const std::string daten = FixtureVolumes::makeDir(c, "Daten");
    FixtureVolumes::makeDir(daten, "Fotos");
    FixtureVolumes::makeDir(daten, ".versteckt");
    FixtureVolumes::makeDir(daten, "nur lesen");
    ::chmod((daten + "/nur lesen").c_str(), 0555);
    // A backslash is an ordinary character in a POSIX name but the separator in the program's
    // paths, so this directory is expected to be left out.
    FixtureVolumes::makeDir(daten, "mit\\strich");
    FixtureVolumes::makeFile(daten, "brief.txt");
    ::mkfifo((daten + "/rohr").c_str(), 0644);
    ::symlink((daten + "/Fotos").c_str(), (daten + "/verweis").c_str());
    ::symlink((daten + "/brief.txt").c_str(), (daten + "/dateiverweis").c_str());
    ::symlink((daten + "/weg").c_str(), (daten + "/kaputt").c_str());
    volumes.install(c);

    using namespace platform::attr;
    // The plain file, the FIFO, the link to a file and the dangling link are absent, while the
    // link to Fotos counts as a directory. Mode 0555 on "nur lesen" gives no read-only bit.
    const std::map<std::string, std::uint32_t> expected = {
        {".", Directory},       {"..", Directory},   {"Fotos", Directory}, {".versteckt", Directory | Hidden},
        {"nur lesen", Directory}, {"verweis", Directory},
    };
    for (Reading reading : {Reading::Streaming, Reading::Whole}) {
        int error = -1;
        // On disk the directory is called Daten; the upper-case form makes the search go through
        // the rule that ignores case.
        EXPECT_EQ(searchAll("C:\\DATEN\\*.*", reading, &error), expected) << static_cast<int>(reading);
        EXPECT_EQ(error, platform::noMoreFilesError());
    }
}

TEST_F(SubdirectorySearchTest, WholeReadingGivesEveryCaseTwinAndRemembersTheOneThePathRuleResolvesTo)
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
    EXPECT_EQ(names(searchAll("C:\\*.*", Reading::Whole)),
              (std::vector<std::string>{"Daten", "Foto", "Musik", "daten", "fOTO", "foto"}));
    EXPECT_EQ(names(searchAll("C:\\*", Reading::Streaming)),
              (std::vector<std::string>{"Daten", "Foto", "Musik", "daten", "fOTO", "foto"}));
    // The remembered twin is the one an upper-case path form resolves to.
    HostPath host;
    ASSERT_TRUE(platform::FileSystemMemory::rememberedDirectory(fs, PathForm("C:\\FOTO\\"), host));
    EXPECT_EQ(host.bytes(), c + "/Foto");
    ASSERT_EQ(fs.resolveDirectory(PathForm("C:\\FOTO\\"), host), 0);
    EXPECT_EQ(host.bytes(), c + "/Foto");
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
        HostPath host;
        EXPECT_EQ(platform::FileSystemMemory::rememberedDirectory(fs, PathForm(k.path), host), k.host != nullptr) << k.path;
        if (k.host) {
            EXPECT_EQ(host.bytes(), c + "/" + k.host) << k.path;
        }
    }
    // A directory listed under a mixed-case path form gives its children no upper-case memory.
    searchAll("C:\\foto\\*.*", Reading::Whole);
    HostPath host;
    EXPECT_FALSE(platform::FileSystemMemory::rememberedDirectory(fs, PathForm("C:\\FOTO\\URLAUB\\"), host));
    searchAll("C:\\FOTO\\*.*", Reading::Whole);
    ASSERT_TRUE(platform::FileSystemMemory::rememberedDirectory(fs, PathForm("C:\\FOTO\\URLAUB\\"), host));
    EXPECT_EQ(host.bytes(), c + "/Foto/Urlaub");
}
