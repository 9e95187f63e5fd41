#include "FixtureVolumes.h"
#include "platform/FileSystem.h"
#include "lists/DirectoryList.h"
#include "lists/DriveBox.h"
#include "ui/EventGuard.h"
#include "ui/Exceptions.h"
#include "lists/FileListBox.h"
#include "ui/MessageBox.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

using testing_support::FixtureVolumes;

namespace {

// The three linked controls as the main window has them.
struct Chain {
    lists::FileListBox file1;
    lists::DirectoryList dir2{file1};
    lists::DriveBox drive{dir2};
    Chain() { file1.show(); }
};

}  // namespace

class ListChainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = volumes.addDrive('C');
        d = volumes.addDrive('D');
        volumes.addDrive('E', platform::DriveType::Removable, false);
        cBriefe = FixtureVolumes::makeDir(c, "Briefe");
        FixtureVolumes::makeFile(cBriefe, "an_anna.txt");
        dFotos = FixtureVolumes::makeDir(d, "Fotos");
        FixtureVolumes::makeFile(dFotos, "bild.jpg");
        FixtureVolumes::makeFile(c, "root.txt");
        volumes.install(c);
        // Built only after the volumes are installed, so the controls start out in C:\\.
        chain = std::make_unique<Chain>();
    }

    // Declared before the chain and so destroyed after it: the controls go first, while their
    // volumes still exist.
    FixtureVolumes volumes;
    std::string c, d, cBriefe, dFotos;
    std::unique_ptr<Chain> chain;
};

TEST_F(ListChainTest, EverySuccessfulChangeLeavesTheCurrentDirectoryAtTheFileList)
{
    ASSERT_EQ(chain->file1.directory().bytes(), "C:\\");

    struct Step {
        std::string path;  // handed to the directory list, as the tree would
        std::string listed;
        std::string host;
    };
    const Step steps[] = {
        {"C:\\BRIEFE\\", "C:\\Briefe", cBriefe},
        {"D:\\FOTOS\\", "D:\\Fotos", dFotos},
        {"C:\\", "C:\\", c},
        {"d:\\fotos", "D:\\Fotos", dFotos},
    };
    for (const Step& s : steps) {
        chain->dir2.setDirectory(platform::PathForm(s.path));
        EXPECT_EQ(chain->file1.directory().bytes(), s.listed) << s.path;
        EXPECT_EQ(chain->dir2.directory().bytes(), s.listed) << s.path;
        EXPECT_EQ(chain->drive.drive(), s.listed[0]) << s.path;
        EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), s.host) << s.path;
    }
    // Choosing a drive enters that drive's own current directory.
    chain->drive.setDrive('c');
    EXPECT_EQ(chain->file1.directory().bytes(), "C:\\");
    chain->drive.setDrive('D');
    EXPECT_EQ(chain->file1.directory().bytes(), "D:\\Fotos");
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), dFotos);
    ASSERT_EQ(chain->file1.count(), 1);
    EXPECT_EQ(chain->file1.name(0), "bild.jpg");
}

TEST_F(ListChainTest, DirectoryThatCannotBeEnteredRaisesThroughTheGuardAndTheListsStay)
{
    chain->dir2.setDirectory(platform::PathForm("C:\\BRIEFE\\"));
    ui::MessageRecorder recorder;

    ui::guarded(&chain->dir2, [&] { chain->dir2.setDirectory(platform::PathForm("C:\\GIBTESNICHT\\")); });
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(chain->dir2.directory().bytes(), "C:\\Briefe");
    EXPECT_EQ(chain->file1.directory().bytes(), "C:\\Briefe");
    EXPECT_EQ(chain->file1.count(), 1);
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), cBriefe);

    // A drive without medium: the drive box already shows it, nothing after it moved.
    EXPECT_THROW(chain->drive.setDrive('E'), ui::EInOutError);
    EXPECT_EQ(chain->drive.drive(), 'E');
    EXPECT_EQ(chain->file1.directory().bytes(), "C:\\Briefe");
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), cBriefe);

    // The program goes on: the next change works.
    chain->dir2.setDirectory(platform::PathForm("D:\\FOTOS\\"));
    EXPECT_EQ(chain->file1.directory().bytes(), "D:\\Fotos");
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), dFotos);
}

TEST_F(ListChainTest, FileListWhoseDirectoryVanishedStillMovesOn)
{
    const std::string stick = FixtureVolumes::makeDir(c, "Stick");
    FixtureVolumes::makeFile(stick, "daten.txt");
    chain->dir2.setDirectory(platform::PathForm("C:\\STICK\\"));
    ASSERT_EQ(chain->file1.count(), 1);
    std::filesystem::current_path(c);
    std::filesystem::remove_all(stick);

    chain->dir2.setDirectory(platform::PathForm("C:\\BRIEFE\\"));
    EXPECT_EQ(chain->file1.directory().bytes(), "C:\\Briefe");
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), cBriefe);
    chain->dir2.setDirectory(platform::PathForm("D:\\FOTOS\\"));
    EXPECT_EQ(chain->file1.directory().bytes(), "D:\\Fotos");
}

TEST_F(ListChainTest, TheSameDirectoryInAnotherSpellingReadsNothingAgain)
{
    chain->dir2.setDirectory(platform::PathForm("C:\\BRIEFE\\"));
    FixtureVolumes::makeFile(cBriefe, "neu.txt");
    chain->dir2.setDirectory(platform::PathForm("C:\\briefe"));
    chain->dir2.setDirectory(platform::PathForm("c:\\BRIEFE\\"));
    EXPECT_EQ(chain->file1.count(), 1);  // not re-read
}
