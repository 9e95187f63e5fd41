// Reading capture dates from files on Windows: only a file a stamp would take is opened, for
// reading, relative to the held directory; the access time the look saw is handed on; the file,
// its access time included, stays as it was.
#include "DateTimeValues.h"
#include "ExifFixtures.h"
#include "FixtureVolumes.h"
#include "Win32TestSupport.h"
#include "photo/CaptureDate.h"
#include "platform/DirectoryHandle.h"
#include "platform/Errors.h"
#include "platform/ReadOnlyFile.h"

#include <gtest/gtest.h>

using namespace photo_fixtures;
using namespace testing_support::win32;
using testing_support::FixtureVolumes;
using testing_support::utcSeconds;
namespace error = platform::error;

namespace {

class ReadingFilesWin32 : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = FixtureVolumes::makeDir(volumes.base(), "Fotos");
        ASSERT_EQ(held.open(dir), 0);
    }

    std::string path(const std::string& name) const { return FixtureVolumes::join(dir, name); }

    FixtureVolumes volumes;
    std::string dir;
    platform::DirectoryHandle held;
};

TEST_F(ReadingFilesWin32, OnlyFilesAStampWouldTakeAreOpened)
{
    const std::string photo = jpeg(tiff(dated("2024:05:17 14:07:58", "", "+02:00")));
    ASSERT_TRUE(makeOldFile(path("foto.jpg"), photo));
    ASSERT_TRUE(makeOldFile(path("nurlesen.jpg"), photo, FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(makeOldFile(path("versteckt.jpg"), photo, FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(makeDirectory(path("ordner.jpg")));

    struct Case {
        const char* name;
        int result;
    };
    const Case cases[] = {
        {"foto.jpg", 0},
        {"versteckt.jpg", 0},                      // hidden files are the list's rule, not the reader's
        {"nurlesen.jpg", error::AccessDenied},    // a stamp refuses it: not read either
        {"ordner.jpg", error::IsDirectory},
        {"fehlt.jpg", error::NotFound},
        {"FOTO.JPG", error::NotFound},            // only the exact name, as stamping takes it
        {"nul", error::NotFound},                 // a name in the folder, never the device
        {"..\\Fotos\\foto.jpg", error::InvalidArgument},
        {"foto.jpg:stream", error::InvalidArgument},
        {"", error::InvalidArgument},
    };
    for (const Case& k : cases) {
        photo::CaptureLook look;
        EXPECT_EQ(photo::lookAtCaptureDate(held, k.name, look), k.result) << k.name;
        if (k.result == 0) {
            ASSERT_TRUE(look.captured) << k.name;
            EXPECT_EQ(look.captured->instant.seconds, utcSeconds(2024, 5, 17, 12, 7, 58)) << k.name;
        }
    }
    platform::ReadOnlyFile unheld;
    EXPECT_EQ(unheld.open(platform::DirectoryHandle(), "foto.jpg"), error::BadHandle);
}

TEST_F(ReadingFilesWin32, TheLookSeesTheAccessTimeAndTheFileStaysUnchanged)
{
    const std::string photo = jpeg(tiff(dated("2024:05:17 14:07:58", "5", "+02:00")));
    ASSERT_TRUE(makeOldFile(path("foto.jpg"), photo));
    const EntrySnapshot before = EntrySnapshot::of(path("foto.jpg"));
    photo::CaptureLook look;
    ASSERT_EQ(photo::lookAtCaptureDate(held, "foto.jpg", look), 0);
    ASSERT_TRUE(look.captured);
    EXPECT_EQ(look.captured->instant, (platform::FileTime{utcSeconds(2024, 5, 17, 12, 7, 58), 500'000'000}));
    // The old times of the fixture, in seconds since 1970.
    EXPECT_EQ(look.accessed.seconds, static_cast<std::int64_t>(kOldAccess / 10'000'000) - 11'644'473'600);
    EXPECT_EQ(look.modified.seconds, static_cast<std::int64_t>(kOldLastWrite / 10'000'000) - 11'644'473'600);
    EXPECT_EQ(EntrySnapshot::of(path("foto.jpg")), before);
    EXPECT_EQ(contentsOf(path("foto.jpg")), photo);
}

TEST_F(ReadingFilesWin32, ReadsGiveTheFileInPiecesAndStopAtItsEnd)
{
    std::string content(3 * 4096 + 17, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(makeOldFile(path("daten.bin"), content));
    platform::ReadOnlyFile file;
    ASSERT_EQ(file.open(held, "daten.bin"), 0);
    EXPECT_EQ(file.size(), content.size());
    std::string bytes;
    ASSERT_EQ(file.read(4096, 100, bytes), 0);
    EXPECT_EQ(bytes, content.substr(4096, 100));
    ASSERT_EQ(file.read(content.size() - 10, 4096, bytes), 0);
    EXPECT_EQ(bytes, content.substr(content.size() - 10));
    ASSERT_EQ(file.read(content.size() + 5, 10, bytes), 0);
    EXPECT_TRUE(bytes.empty());
    file.close();
    EXPECT_EQ(file.read(0, 10, bytes), error::BadHandle);
}

}  // namespace
