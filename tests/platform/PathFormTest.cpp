/*
 * Checks the text side of drive-letter paths: a path is parsed into a drive and components, its
 * dots are resolved on that list, and the parts are composed again. The other helpers join paths,
 * add or drop the final backslash and change case.
 */
#include "platform/PathForm.h"

#include <gtest/gtest.h>
#include <utility>

using namespace platform;

TEST(PathForm, ParsesAndComposesWithLexicalDots)
{
    struct Case {
        const char* input;
        const char* composed;  // after resolving "." and ".."
    };
    const Case cases[] = {
        {"c:\\", "C:\\"},
        {"C:\\WINDOWS\\SYSTEM\\", "C:\\WINDOWS\\SYSTEM"},
        {"d:\\a\\\\b", "D:\\a\\b"},
        {"C:\\a\\.\\b\\..\\c", "C:\\a\\c"},
        {"C:\\..\\..\\x", "C:\\x"},
        {"C:\\a\\..\\..\\..", "C:\\"},
        {"C:\\name:with:colons", "C:\\name:with:colons"},
    };
    for (const Case& c : cases) {
        const auto parts = parsePathForm(c.input);
        ASSERT_TRUE(parts) << c.input;
        EXPECT_EQ(composePathForm(parts->drive, resolveDots(parts->components)), c.composed) << c.input;
    }
}

TEST(PathForm, RejectsNamesThatAreNoPathForm)
{
    for (const char* bad : {"C:\\a/..\\..", "C:\\etc/passwd", "1:\\x"})
        EXPECT_FALSE(parsePathForm(bad)) << bad;
    // The length is passed because the string would otherwise end at the zero byte, and "C:\a"
    // alone would be a good path.
    EXPECT_FALSE(parsePathForm(std::string("C:\\a\0b", 6)));
}

TEST(PathForm, JoinsWithExactlyOneBackslash)
{
    EXPECT_EQ(joinPathForm("C:\\TEXTE", "BRIEF.TXT"), "C:\\TEXTE\\BRIEF.TXT");
    EXPECT_EQ(joinPathForm("A:\\", "BRIEF.TXT"), "A:\\BRIEF.TXT");
    // A root keeps its backslash, since "C:" alone means the drive's current directory.
    EXPECT_EQ(withoutTrailingSeparator("C:\\"), "C:\\");
    EXPECT_EQ(withoutTrailingSeparator("C:\\A\\"), "C:\\A");
    // Node paths end in one backslash; none is added to an empty path or doubled.
    for (const auto& [path, ended] : {std::pair{"C:\\A", "C:\\A\\"}, std::pair{"C:\\A\\", "C:\\A\\"},
                                      std::pair{"C:", "C:\\"}, std::pair{"", ""}})
        EXPECT_EQ(withTrailingSeparator(path), ended) << path;
}

TEST(PathForm, UpperCasesOnlyAsciiLetters)
{
    // The two bytes are one letter in UTF-8. Bytes outside ASCII pass unchanged, so such letters
    // stay whole.
    EXPECT_EQ(upperAscii("c:\\fotos\\\xc3\xa4pfel"), "C:\\FOTOS\\\xc3\xa4PFEL");
}
