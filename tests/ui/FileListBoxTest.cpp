/*
 * These tests build small drives out of real host directories and check what the file list shows
 * and which path it reports for the selection. Each one creates its files first, then installs the
 * volumes with a starting directory, and only then constructs the list, which opens in that
 * directory. Paths on the list's side are in drive-letter form with backslashes, while the fixture
 * works with host paths.
 */
#include "FixtureVolumes.h"
#include "platform/FileSystem.h"
#include "ui/FileListBox.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using testing_support::FixtureVolumes;

namespace {

// Reads the names back row by row, so a comparison checks the order as well as the content.
std::vector<std::string> listed(const ui::FileListBox& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.count(); ++i)
        names.push_back(list.name(i));
    return names;
}

}  // namespace

class FileListBoxTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for every test, so no drive or file carries over from
    // one test to the next.
    FixtureVolumes volumes;
};

TEST_F(FileListBoxTest, ShowsVisibleRegularFilesSortedWithoutRegardToCaseNothingSelected)
{
    const std::string c = volumes.addDrive('C');
    const std::string dir = FixtureVolumes::makeDir(c, "Texte");
    // The names mix upper and lower case so that a plain byte sort would fail: it would put
    // "GAMMA.txt" before "beta.txt". The hidden file, the subdirectory and the fifo must not be
    // listed, but the read-only file must be.
    for (const char* n : {"beta.txt", "Alpha.txt", "GAMMA.txt", "alpha2.txt", "Zeta", ".hidden"})
        FixtureVolumes::makeFile(dir, n);
    const std::string ro = FixtureVolumes::makeFile(dir, "delta.txt");
    ::chmod(ro.c_str(), 0444);
    FixtureVolumes::makeDir(dir, "Unterordner");
    ::mkfifo((dir + "/fifo").c_str(), 0644);
    volumes.install(dir);

    // The expected order is the same under all three locales. "Alpha.txt" comes before
    // "alpha2.txt" because the dot sorts before the digit.
    for (const char* locale : {"C", "de_DE", "en_US"}) {
        ui::FileListBox list;
        list.setCollator(ui::NameCollator(QLocale(QString::fromLatin1(locale))));
        list.show();
        EXPECT_EQ(list.directory(), "C:\\Texte") << locale;
        EXPECT_EQ(listed(list), (std::vector<std::string>{"Alpha.txt", "alpha2.txt", "beta.txt", "delta.txt",
                                                          "GAMMA.txt", "Zeta"}))
            << locale;
        // An index of -1 means that nothing is selected, and the path is then empty.
        EXPECT_EQ(list.itemIndex(), -1) << locale;
        EXPECT_EQ(list.selectedFilePath(), "") << locale;
    }
}

TEST_F(FileListBoxTest, SelectedFilePathHasOneBackslashAlsoInADriveRoot)
{
    const std::string a = volumes.addDrive('A');
    // A drive root already ends in a backslash, so joining directory and name blindly would give
    // "A:\\BRIEF.TXT" with two of them. The directory set below with a trailing backslash is the
    // same trap one level down.
    FixtureVolumes::makeFile(a, "BRIEF.TXT");
    FixtureVolumes::makeFile(FixtureVolumes::makeDir(a, "TEXTE"), "BRIEF.TXT");
    volumes.install(a);

    ui::FileListBox list;
    list.show();
    ASSERT_EQ(list.count(), 1);
    list.setItemIndex(0);
    EXPECT_EQ(list.selectedFilePath(), "A:\\BRIEF.TXT");
    list.setDirectory("A:\\TEXTE\\");
    // Changing the directory drops the selection, so an old index cannot point at a file of the
    // new directory.
    EXPECT_EQ(list.itemIndex(), -1);
    list.setItemIndex(0);
    EXPECT_EQ(list.selectedFilePath(), "A:\\TEXTE\\BRIEF.TXT");
    list.setItemIndex(-1);
    EXPECT_EQ(list.selectedFilePath(), "");
}

TEST_F(FileListBoxTest, ClickSelectsOneNameOnly)
{
    const std::string c = volumes.addDrive('C');
    for (const char* n : {"a", "b", "c"})
        FixtureVolumes::makeFile(c, n);
    volumes.install(c);

    ui::FileListBox list;
    list.show();
    // The second choice must replace the first and not add to it. Row 2 is "c" in the sorted list.
    list.setItemIndex(0);
    list.setItemIndex(2);
    EXPECT_EQ(list.selectionModel()->selectedIndexes().size(), 1);
    EXPECT_EQ(list.selectedFilePath(), "C:\\c");
}

TEST_F(FileListBoxTest, NonUtf8NameIsShownDecodedAndKeptAsBytes)
{
    const std::string c = volumes.addDrive('C');
    const std::string name = "M\xfcller.txt";  // Latin-1, not UTF-8
    FixtureVolumes::makeFile(c, name);
    volumes.install(c);

    ui::FileListBox list;
    list.show();
    ASSERT_EQ(list.count(), 1);
    // The name keeps its original bytes and only the displayed text is decoded. Without that, the
    // path built from the selection could not be resolved to the existing file below.
    EXPECT_EQ(list.name(0), name);
    EXPECT_FALSE(list.model()->data(list.model()->index(0, 0), Qt::DisplayRole).toString().isEmpty());
    list.setItemIndex(0);
    std::string host;
    ASSERT_EQ(platform::FileSystem::instance().resolveFile(list.selectedFilePath(), host), 0);
    EXPECT_TRUE(std::filesystem::exists(host));
}

TEST_F(FileListBoxTest, ANameTheListCutsOffShowsInFullAsAToolTip)
{
    const std::string c = volumes.addDrive('C');
    const std::string dir = FixtureVolumes::makeDir(c, "Bilder");
    const std::string longName = "ein_sehr_langer_dateiname_der_nicht_in_die_liste_passt.jpg";
    FixtureVolumes::makeFile(dir, longName);
    FixtureVolumes::makeFile(dir, "kurz.txt");
    volumes.install(dir);
    ui::FileListBox list;
    // At this width the long name does not fit but "kurz.txt" does, so the first row must have a
    // tip and the second none.
    list.resize(177, 200);
    list.show();
    ASSERT_EQ(listed(list), (std::vector<std::string>{longName, "kurz.txt"}));
    const auto tipAt = [&](int row) {
        // A tip left from the row before would be taken for this row's, so it is hidden and its
        // disappearance awaited first.
        QToolTip::hideText();
        (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); });
        const QPoint at = list.visualRect(list.model()->index(row, 0)).center();
        // The help event is sent straight to the viewport, so the test need not wait for a
        // hovering mouse. An empty result stands for no tip.
        QHelpEvent help(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(0), QString::fromStdString(longName));
    EXPECT_EQ(tipAt(1), QString());
}
