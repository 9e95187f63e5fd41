#include "FileSystemFixture.h"
#include "Win32TestSupport.h"
#include "platform/DirectoryHandle.h"
#include "platform/LastWriteTime.h"
#include "platform/win32/Utf16.h"

using platform::HostPath;
using platform::PathForm;

using testing_support::FixtureVolumes;
using namespace testing_support::win32;
using platform::win32::fromWide;
using platform::win32::toWide;

TEST(NamesWin32Test, NamesTravelBetweenUtf8AndUtf16AndBackUnchanged)
{
    struct Case {
        const char* what;
        std::string utf8;
        std::wstring utf16;
    };
    // Surrogates use the three-byte pattern: ED A0 80 gives D000 + (20 << 6) + 0 = D800. The
    // umlaut literal is split because the hex escape would otherwise swallow the "e".
    const Case cases[] = {
        {"ASCII", "Brief.txt", L"Brief.txt"},
        {"umlauts", "Gr\xc3\xbc\xc3\x9f" "e", L"Gr\u00fc\u00dfe"},
        {"beyond the first plane", "\xf0\x9f\x93\xb7", std::wstring{wchar_t(0xD83D), wchar_t(0xDCF7)}},
        {"lone high surrogate", "a\xed\xa0\x80z", std::wstring{L'a', wchar_t(0xD800), L'z'}},
        {"lone low surrogate", "\xed\xbf\xbf", std::wstring{wchar_t(0xDFFF)}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(toWide(k.utf8), k.utf16) << k.what;
        EXPECT_EQ(fromWide(k.utf16), k.utf8) << k.what;
    }
    // Refused in turn: a byte that starts no sequence, a lead byte without its followers, "/"
    // spelled overlong in two and in three bytes, 110000 just past the last code point 10FFFF, and
    // a sequence cut off at the end.
    for (const char* bad : {"\xff", "caf\xe9", "\xc0\xaf", "\xe0\x80\xaf", "\xf4\x90\x80\x80", "abc\xe2\x82"})
        EXPECT_FALSE(toWide(bad)) << bad;
}

TEST(NamesWin32Test, HostPathsGoToTheSystemWithoutBeingReinterpreted)
{
    EXPECT_EQ(platform::win32::longPath("C:\\daten\\nul"), L"\\\\?\\C:\\daten\\nul");
    // A share swaps its two leading backslashes for the UNC prefix; a path already in literal
    // form, as in the next check, gets no second prefix.
    EXPECT_EQ(platform::win32::longPath("\\\\server\\freigabe\\x"), L"\\\\?\\UNC\\server\\freigabe\\x");
    EXPECT_EQ(platform::win32::longPath("\\\\?\\C:\\x"), L"\\\\?\\C:\\x");
}

TEST_F(FileSystemTest, DirectoriesNamedLikeDevicesAreEnteredAndListedAsDirectories)
{
    const std::string c = volumes.addDrive('C');
    for (const char* name : {"nul", "CON", "aux.txt"}) {
        const std::string dir = FixtureVolumes::join(c, name);
        ASSERT_TRUE(makeDirectory(dir)) << name;
        ASSERT_TRUE(makeOldFile(FixtureVolumes::join(dir, "drin.txt"), "x")) << name;
    }
    volumes.install(c);

    for (const char* name : {"nul", "CON", "aux.txt"}) {
        const std::string pathForm = std::string("C:\\") + name;
        ASSERT_EQ(fs.setCurrentDirectory(PathForm(pathForm)), 0) << name;
        EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), FixtureVolumes::join(c, name));
        EXPECT_EQ(fs.currentDirectory().bytes(), pathForm);
        platform::DirectoryHandle handle;
        std::vector<std::string> names = filesOfCurrentDirectory(handle);
        EXPECT_EQ(names, std::vector<std::string>{"drin.txt"}) << name;
        EXPECT_EQ(platform::setLastWriteTime(handle, "drin.txt", platform::packFileStamp({2024, 5, 17, 14, 7, 58})), 0);
    }
}

TEST_F(FileSystemTest, ANameThatIsNoValidUtf16IsListedAndNamesThatFileAgain)
{
    const std::string c = volumes.addDrive('C');
    const std::string name = "bild\xed\xa0\x80.jpg";  // a lone surrogate, as WTF-8
    // Where the host refuses such a name the test ends here and counts as passed.
    if (!makeOldFile(FixtureVolumes::join(c, name), "x")) {
        std::printf("not built on this host: a name with a lone surrogate\n");
        return;
    }
    volumes.install(c);

    platform::DirectoryHandle handle;
    std::vector<std::string> names = filesOfCurrentDirectory(handle);
    // Must be an ASSERT: names[0] below needs a non-empty list.
    ASSERT_EQ(names, std::vector<std::string>{name});
    EXPECT_EQ(platform::setLastWriteTime(handle, names[0], platform::packFileStamp({2024, 5, 17, 14, 7, 58})), 0);
    EXPECT_NE(EntrySnapshot::of(FixtureVolumes::join(c, name)).lastWrite, kOldLastWrite);
}
