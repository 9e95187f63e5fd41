#include "FixtureVolumes.h"
#include "StampTestSupport.h"
#include "platform/FileSystem.h"
#include "lists/DirectoryList.h"
#include "lists/FileListBox.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using testing_support::DirectoryWatch;
using testing_support::FileSnapshot;
using testing_support::FixtureVolumes;
using testing_support::kOldAccessNs;
using testing_support::ScopedTimeZone;
using testing_support::setFileTimes;
using testing_support::utcSeconds;

namespace {

// Collects the names row by row, so that one comparison covers count, order and spelling together.
std::vector<std::string> listed(const lists::FileListBox& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.count(); ++i)
        names.push_back(list.name(i));
    return names;
}

}  // namespace

class FileListBoxTest : public ::testing::Test {
protected:
    // As a member of the fixture it outlives the lists, which are locals of the test bodies, and
    // each test gets a new one.
    FixtureVolumes volumes;
};

TEST_F(FileListBoxTest, ShowsVisibleRegularFilesSortedWithoutRegardToCaseNothingSelected)
{
    const std::string c = volumes.addDrive('C');
    const std::string dir = FixtureVolumes::makeDir(c, "Texte");
    for (const char* n : {"beta.txt", "Alpha.txt", "GAMMA.txt", "alpha2.txt", "Zeta", ".hidden"})
        FixtureVolumes::makeFile(dir, n);
    const std::string ro = FixtureVolumes::makeFile(dir, "delta.txt");
    ::chmod(ro.c_str(), 0444);
    FixtureVolumes::makeDir(dir, "Unterordner");
    ::mkfifo((dir + "/fifo").c_str(), 0644);
    volumes.install(dir);

    for (const char* locale : {"C", "de_DE", "en_US"}) {
        lists::FileListBox list;
        list.setCollator(texts::NameCollator(QLocale(QString::fromLatin1(locale))));
        list.show();
        EXPECT_EQ(list.directory().bytes(), "C:\\Texte") << locale;
        EXPECT_EQ(listed(list), (std::vector<std::string>{"Alpha.txt", "alpha2.txt", "beta.txt", "delta.txt",
                                                          "GAMMA.txt", "Zeta"}))
            << locale;
        EXPECT_EQ(list.itemIndex(), -1) << locale;
        EXPECT_EQ(list.selectedFilePath().bytes(), "") << locale;
    }
}

// A long listing (long enough for the sort by ASCII ranks) of plain and German names in both
// cases, and a link: each row shows its name in the collator's order, with that name's own
// identity beside it, and a name is found again by its row.
TEST_F(FileListBoxTest, ALongListingKeepsEachNameWithItsOwnIdentityInCollatedOrder)
{
    const std::string c = volumes.addDrive('C');
    const char* stems[] = {"bild", "Bild", "\xc3\x84pfel", "apfel", "Zebra", "\xc3\xb6l", "_notiz", "9"};
    std::vector<std::string> names;
    for (int i = 0; i < 1200; ++i)
        names.push_back(std::string(stems[i % 8]) + "_" + std::to_string((i * 37) % 1200) + ".jpg");
    for (const std::string& n : names)
        FixtureVolumes::makeFile(c, n);
    ASSERT_EQ(::symlink(names[5].c_str(), (c + "/verweis.jpg").c_str()), 0);
    names.push_back("verweis.jpg");
    FixtureVolumes::makeFile(c, ".versteckt.jpg");
    FixtureVolumes::makeDir(c, "Ordner");
    volumes.install(c);

    const texts::NameCollator collator(QLocale(QStringLiteral("de_DE")));
    std::vector<std::string> expected = names;
    collator.sort(expected);
    lists::FileListBox list;
    list.setCollator(collator);
    list.show();
    ASSERT_EQ(listed(list), expected);
    for (int row = 0; row < list.count(); ++row) {
        const std::string host = c + "/" + list.name(row);
        struct stat entry {}, target {};
        ASSERT_EQ(::lstat(host.c_str(), &entry), 0);
        ASSERT_EQ(::stat(host.c_str(), &target), 0);
        const platform::FileIdentity& identity = list.identity(row);
        EXPECT_TRUE(identity.known) << host;
        EXPECT_EQ(identity.inode, static_cast<std::uint64_t>(entry.st_ino)) << host;
        EXPECT_EQ(identity.isLink, S_ISLNK(entry.st_mode)) << host;
        if (identity.isLink) {
            EXPECT_EQ(identity.targetInode, static_cast<std::uint64_t>(target.st_ino)) << host;
        }
    }
    for (int row : {0, 617, list.count() - 1})
        EXPECT_EQ(list.selectNames({list.name(row)}), std::vector<std::string>{}) << row;
    EXPECT_EQ(list.itemIndex(), list.count() - 1);
    EXPECT_EQ(list.selectNames({"fehlt.jpg"}), std::vector<std::string>{"fehlt.jpg"});
}

TEST_F(FileListBoxTest, SelectedFilePathHasOneBackslashAlsoInADriveRoot)
{
    const std::string a = volumes.addDrive('A');
    FixtureVolumes::makeFile(a, "BRIEF.TXT");
    FixtureVolumes::makeFile(FixtureVolumes::makeDir(a, "TEXTE"), "BRIEF.TXT");
    volumes.install(a);

    lists::FileListBox list;
    lists::DirectoryList directories(list);
    list.show();
    ASSERT_EQ(list.count(), 1);
    list.setItemIndex(0);
    EXPECT_EQ(list.selectedFilePath().bytes(), "A:\\BRIEF.TXT");
    directories.setDirectory(platform::PathForm("A:\\TEXTE\\"));
    EXPECT_EQ(list.itemIndex(), -1);
    list.setItemIndex(0);
    EXPECT_EQ(list.selectedFilePath().bytes(), "A:\\TEXTE\\BRIEF.TXT");
    list.setItemIndex(-1);
    EXPECT_EQ(list.selectedFilePath().bytes(), "");
}

TEST_F(FileListBoxTest, ClickSelectsOneNameOnly)
{
    const std::string c = volumes.addDrive('C');
    for (const char* n : {"a", "b", "c"})
        FixtureVolumes::makeFile(c, n);
    volumes.install(c);

    lists::FileListBox list;
    list.show();
    list.setItemIndex(0);
    list.setItemIndex(2);
    EXPECT_EQ(list.selectionModel()->selectedIndexes().size(), 1);
    EXPECT_EQ(list.selectedFilePath().bytes(), "C:\\c");
}

TEST_F(FileListBoxTest, SelectNamesSelectsEveryListedOneAndOnlyThemTheFirstCurrent)
{
    const std::string c = volumes.addDrive('C');
    for (const char* n : {"a", "b", "c", "d", ".e"})
        FixtureVolumes::makeFile(c, n);
    volumes.install(c);

    lists::FileListBox list;
    list.show();
    list.setItemIndex(0);
    // The rows are a = 0, b = 1, c = 2, d = 3. Names that are not listed come back in the order
    // given, among them ".e", which exists but is hidden; the second "d" changes nothing.
    EXPECT_EQ(list.selectNames({"d", "fehlt", "b", ".e", "d"}), (std::vector<std::string>{"fehlt", ".e"}));
    EXPECT_EQ(list.selectedItemIndexes(), (std::vector<int>{1, 3}));
    // The current row is the first in list order, b, and not d, which comes first in the call.
    EXPECT_EQ(list.currentIndex().row(), 1);
    EXPECT_EQ(list.itemIndex(), 1);
    // Names the list does not show select nothing, and leave nothing of the earlier selection.
    EXPECT_EQ(list.selectNames({"fehlt"}), std::vector<std::string>{"fehlt"});
    EXPECT_EQ(list.selectedItemIndexes(), std::vector<int>{});
}

TEST_F(FileListBoxTest, ARefreshKeepsEverySelectedNameThatRemains)
{
    const std::string c = volumes.addDrive('C');
    for (const char* n : {"a", "b", "c", "d"})
        FixtureVolumes::makeFile(c, n);
    volumes.install(c);

    lists::FileListBox list;
    list.show();
    list.selectNames({"b", "c", "d"});
    // The row count stays at four, but row 2 changes from "c" to "bb". A selection restored by row
    // would wrongly include "bb"; restored by name it is rows 1 and 3.
    std::filesystem::remove(c + "/c");
    FixtureVolumes::makeFile(c, "bb");
    list.refresh();
    EXPECT_EQ(listed(list), (std::vector<std::string>{"a", "b", "bb", "d"}));
    EXPECT_EQ(list.selectedItemIndexes(), (std::vector<int>{1, 3}));
}

TEST_F(FileListBoxTest, NonUtf8NameIsShownDecodedAndKeptAsBytes)
{
    const std::string c = volumes.addDrive('C');
    const std::string name = "M\xfcller.txt";  // Latin-1, not UTF-8
    FixtureVolumes::makeFile(c, name);
    volumes.install(c);

    lists::FileListBox list;
    list.show();
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.name(0), name);
    EXPECT_FALSE(list.model()->data(list.model()->index(0, 0), Qt::DisplayRole).toString().isEmpty());
    list.setItemIndex(0);
    platform::HostPath host;
    ASSERT_EQ(platform::FileSystem::instance().resolveFile(list.selectedFilePath(), host), 0);
    EXPECT_TRUE(std::filesystem::exists(host.bytes()));
}

namespace {

// The tool tip a list shows while the mouse rests on a point of its viewport, as the user reads
// it (rich text rendered), or empty when none shows.
QString tipAt(lists::FileListBox& list, const QPoint& at)
{
    // A tip left from an earlier call would be taken for the answer to this one, so it has to be
    // gone before the event is sent.
    QToolTip::hideText();
    (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); });
    QHelpEvent help(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &help);
    if (!QToolTip::isVisible())
        return {};
    const QString tip = QToolTip::text();
    // Plain text is returned as it is; rich text is rendered first, so that escaped characters and
    // line breaks compare as the user sees them.
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument shown;
    shown.setHtml(tip);
    return shown.toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n'));
}

// Aims at the middle of the row, which must therefore lie within the viewport.
QString tipOfRow(lists::FileListBox& list, int row)
{
    return tipAt(list, list.visualRect(list.model()->index(row, 0)).center());
}

}  // namespace

TEST_F(FileListBoxTest, EveryNameShowsItsFullNameAndItsModificationTimeAsItIsNowInTheToolTip)
{
    const std::string c = volumes.addDrive('C');
    const std::string dir = FixtureVolumes::makeDir(c, "Bilder");
    const std::string longName = "ein_sehr_langer_dateiname_der_nicht_in_die_liste_passt.jpg";
    const std::int64_t summerNs = utcSeconds(2024, 5, 17, 12, 7, 58) * 1'000'000'000 + 999'999'999;
    const std::int64_t winterNs = utcSeconds(2024, 1, 15, 8, 30, 0) * 1'000'000'000;
    for (const char* n : {"kurz.txt", "ziel.txt", "weg.txt", "a<b>c.txt"})
        FixtureVolumes::makeFile(dir, n);
    FixtureVolumes::makeFile(dir, longName);
    ::symlink("ziel.txt", (dir + "/verweis").c_str());
    setFileTimes(dir + "/" + longName, kOldAccessNs, summerNs);
    setFileTimes(dir + "/kurz.txt", kOldAccessNs, winterNs);
    setFileTimes(dir + "/ziel.txt", kOldAccessNs, summerNs);
    setFileTimes(dir + "/a<b>c.txt", kOldAccessNs, winterNs);
    volumes.install(dir);
    lists::FileListBox list;
    list.resize(177, 200);
    list.show();
    ASSERT_EQ(listed(list),
              (std::vector<std::string>{"a<b>c.txt", longName, "kurz.txt", "verweis", "weg.txt", "ziel.txt"}));

    // Changed and removed behind the list's back, after it was read: the tip tells what is now.
    setFileTimes(dir + "/kurz.txt", kOldAccessNs, summerNs);
    std::filesystem::remove(dir + "/weg.txt");

    struct Case {
        const char* zone;
        int row;
        QString tip;
    };
    const QString longShown = QString::fromStdString(longName);
    // A link names where it leads by the host path, with the target's time.
    const QString target = QString::fromStdString(std::filesystem::canonical(dir + "/ziel.txt").string());
    const Case cases[] = {
        {"Europe/Berlin", 0, QStringLiteral("a<b>c.txt\nGeändert: 15.01.2024 09:30:00,000000000")},
        {"Europe/Berlin", 1, longShown + QStringLiteral("\nGeändert: 17.05.2024 14:07:58,999999999")},  // never rounded up
        {"Europe/Berlin", 2, QStringLiteral("kurz.txt\nGeändert: 17.05.2024 14:07:58,999999999")},
        {"Europe/Berlin", 3, QStringLiteral("verweis\nVerknüpfung auf ") + target + QStringLiteral(", geändert 17.05.2024 14:07:58,999999999")},
        {"Europe/Berlin", 4, QStringLiteral("weg.txt\nNicht mehr vorhanden")},
        {"America/New_York", 0, QStringLiteral("a<b>c.txt\nGeändert: 15.01.2024 03:30:00,000000000")},
        {"America/New_York", 1, longShown + QStringLiteral("\nGeändert: 17.05.2024 08:07:58,999999999")},
        {"UTC", 2, QStringLiteral("kurz.txt\nGeändert: 17.05.2024 12:07:58,999999999")},
    };
    const auto before = FileSnapshot::of(dir + "/kurz.txt");
    DirectoryWatch watch(dir);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.zone << ", row " << k.row);
        ScopedTimeZone zone(k.zone);
        EXPECT_EQ(tipOfRow(list, k.row).toStdString(), k.tip.toStdString());
    }
    EXPECT_EQ(tipAt(list, QPoint(5, list.viewport()->height() - 3)), QString());  // below the last name
    EXPECT_EQ(watch.take(), std::vector<std::string>{});  // looked at, never opened
    EXPECT_EQ(FileSnapshot::of(dir + "/kurz.txt"), before);
}

namespace {

QString timeShown(const lists::FileListBox& list, int row)
{
    return list.model()->data(list.model()->index(row, 0), lists::FileListModel::TimeTextRole).toString();
}

void clickHeader(lists::FileListBox& list, int column)
{
    QHeaderView* header = list.header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

// The column "Geändert" on request: each row's time in the tool tip's format, read for the rows
// in view (not for a whole long directory) while the rows are sorted by name; the header sorts by
// either column, each way, and the sort holds across readings; off, the names alone as before.
TEST_F(FileListBoxTest, TheTimeColumnShowsEachTimeAndItsHeaderSortsByNameOrTimeBothWays)
{
    const std::string c = volumes.addDrive('C');
    const std::string dir = FixtureVolumes::makeDir(c, "Bilder");
    ScopedTimeZone zone("Europe/Berlin");
    // Names in one order, times in another: c oldest, a newest.
    const std::pair<const char*, int> files[] = {{"a.jpg", 20}, {"b.jpg", 10}, {"C.jpg", 1}, {"d.jpg", 15}};
    for (const auto& [n, day] : files) {
        FixtureVolumes::makeFile(dir, n);
        setFileTimes(dir + "/" + n, kOldAccessNs, utcSeconds(2024, 5, day, 12, 7, 58) * 1'000'000'000);
    }
    for (int i = 0; i < 500; ++i)
        FixtureVolumes::makeFile(dir, "zz_" + std::to_string(1000 + i) + ".txt");
    volumes.install(dir);
    lists::FileListBox list;
    list.resize(177, 300);
    list.show();
    ASSERT_EQ(list.count(), 504);
    EXPECT_FALSE(list.header()->isVisible());
    const QString nameBefore = list.model()->data(list.model()->index(0, 0), Qt::DisplayRole).toString();

    list.setShowTimes(true);
    QApplication::processEvents();
    list.viewport()->repaint();
    EXPECT_TRUE(list.header()->isVisible());
    EXPECT_EQ(list.width(), 177 + list.timeColumnWidth());
    EXPECT_EQ(list.header()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(list.header()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Geändert"));
    EXPECT_EQ(timeShown(list, 0), QStringLiteral("20.05.2024 14:07:58"));
    EXPECT_EQ(list.model()->data(list.model()->index(2, 0), Qt::AccessibleDescriptionRole).toString(),
              QStringLiteral("Geändert 01.05.2024 14:07:58"));
    // Only the rows in view and a margin were looked at.
    const std::size_t looked = static_cast<const lists::FileListModel*>(list.model())->times().lookedCount();
    EXPECT_GT(looked, 0u);
    EXPECT_LE(looked, 2 * lists::ListedTimes::kBlock);

    const auto firstFour = [&] {
        std::vector<std::string> names;
        for (int i = 0; i < list.count() && names.size() < 4; ++i)
            if (list.name(i).rfind("zz_", 0) != 0)
                names.push_back(list.name(i));
        return names;
    };
    list.setItemIndex(list.listing().find("b.jpg"));
    clickHeader(list, 1);  // oldest first
    EXPECT_EQ(list.sortKey(), lists::FileSortKey::Time);
    EXPECT_EQ(firstFour(), (std::vector<std::string>{"C.jpg", "b.jpg", "d.jpg", "a.jpg"}));
    EXPECT_EQ(list.name(list.itemIndex()), "b.jpg");  // the selection stays on its name
    clickHeader(list, 1);  // newest first
    EXPECT_EQ(list.sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(firstFour(), (std::vector<std::string>{"a.jpg", "d.jpg", "b.jpg", "C.jpg"}));
    EXPECT_EQ(list.header()->sortIndicatorSection(), 1);

    // Across a reading, with a time changed behind the list's back: sorted anew, newest first.
    setFileTimes(dir + "/C.jpg", kOldAccessNs, utcSeconds(2024, 6, 1, 12, 0, 0) * 1'000'000'000);
    list.refresh();
    EXPECT_EQ(firstFour(), (std::vector<std::string>{"C.jpg", "a.jpg", "d.jpg", "b.jpg"}));
    EXPECT_EQ(list.name(list.itemIndex()), "b.jpg");

    clickHeader(list, 0);  // by name, as read
    EXPECT_EQ(list.name(0), "a.jpg");
    EXPECT_EQ(list.name(3), "d.jpg");
    clickHeader(list, 0);  // by name, the other way
    EXPECT_EQ(list.name(list.count() - 1), "a.jpg");
    list.refresh();
    EXPECT_EQ(list.name(list.count() - 1), "a.jpg");

    // Off: the names alone, in their order, at the width they had.
    list.setShowTimes(false);
    EXPECT_FALSE(list.header()->isVisible());
    EXPECT_EQ(list.width(), 177);
    EXPECT_EQ(list.sortKey(), lists::FileSortKey::Name);
    EXPECT_EQ(list.name(0), "a.jpg");
    EXPECT_EQ(list.model()->data(list.model()->index(0, 0), Qt::DisplayRole).toString(), nameBefore);
    EXPECT_EQ(list.viewport()->geometry().top(), list.frameWidth());
}

// A listed link is drawn in italics (the list shows no icons), a file of its own upright.
TEST_F(FileListBoxTest, ALinkIsShownInItalics)
{
    const std::string c = volumes.addDrive('C');
    const std::string dir = FixtureVolumes::makeDir(c, "Bilder");
    FixtureVolumes::makeFile(dir, "ziel.txt");
    ASSERT_EQ(::symlink("ziel.txt", (dir + "/verweis.txt").c_str()), 0);
    volumes.install(dir);
    lists::FileListBox list;
    list.show();
    ASSERT_EQ(listed(list), (std::vector<std::string>{"verweis.txt", "ziel.txt"}));
    const auto italic = [&](int row) {
        return qvariant_cast<QFont>(list.model()->data(list.model()->index(row, 0), Qt::FontRole)).italic();
    };
    EXPECT_TRUE(italic(0));
    EXPECT_FALSE(italic(1));
    EXPECT_TRUE(list.model()->data(list.model()->index(0, 0), Qt::AccessibleDescriptionRole).toString().startsWith(
        QStringLiteral("Verknüpfung, geändert ")));
}
