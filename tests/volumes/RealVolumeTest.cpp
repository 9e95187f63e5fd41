// The window's stamping commands on a real volume: the directory STEMPELIX_VOLUME names lies on a
// volume that tests/volumes/real_volumes.sh mounted through its real driver. What the window
// reports (changed, not changed and why, taken back) is judged against what stat shows.
//
// STEMPELIX_VOLUME_OUTSIDE: where another program creates a file that the list must then show
// (the directory behind a bindfs or sshfs mount). STEMPELIX_VOLUME_HOLDS: "FIRST LAST", the
// seconds since 1970 the volume stores as they are; a time outside them must be refused.

#include "ProgramForms.h"
#include "StampTestSupport.h"
#include "app/HauptPrg.h"
#include "lists/DirectoryList.h"
#include "lists/FileListBox.h"
#include "platform/DriveTable.h"
#include "platform/FileSystem.h"
#include "platform/FileTimeShift.h"
#include "platform/LastWriteTime.h"
#include "ui/Application.h"
#include "ui/BitBtn.h"
#include "ui/MessageBox.h"
#include "ui/StatusLine.h"
#include "zeit/TimeSpanDialog.h"
#include "zeit/Zeit.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#ifdef STEMPELIX_HAVE_CAPTURE_DATE
#include "../photo/ExifFixtures.h"
#endif

using testing_support::dateTimeValue;
using testing_support::ScopedTimeZone;
using testing_support::utcSeconds;

namespace {

constexpr std::int64_t kNs = 1'000'000'000;
const QString kCannotChange = QStringLiteral("Kann Datei nicht ändern !");

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A time as stat gives it: seconds since 1970 and the nanoseconds in that second (times past
// 2262 do not fit 64-bit nanoseconds).
struct Instant {
    std::int64_t seconds = 0;
    std::int64_t nanos = 0;
    auto operator<=>(const Instant&) const = default;
    Instant plusSeconds(std::int64_t s) const { return {seconds + s, nanos}; }
    std::int64_t inNanoseconds() const { return seconds * kNs + nanos; }  // up to 2262
    static Instant of(const timespec& t) { return {t.tv_sec, t.tv_nsec}; }
};

// A file's times as stat shows them.
struct DiskTimes {
    Instant modified;
    Instant accessed;
    bool operator==(const DiskTimes&) const = default;
};

void PrintTo(const Instant& t, std::ostream* os)
{
    *os << t.seconds << "." << std::setw(9) << std::setfill('0') << t.nanos << std::setfill(' ');
}

void PrintTo(const DiskTimes& t, std::ostream* os)
{
    *os << "{mtime ";
    PrintTo(t.modified, os);
    *os << ", atime ";
    PrintTo(t.accessed, os);
    *os << "}";
}

DiskTimes diskTimes(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {{-1, 0}, {-1, 0}};
    return {Instant::of(st.st_mtim), Instant::of(st.st_atim)};
}

// Every volume rounds a stamp by less than this (FAT: down to the even second).
constexpr std::int64_t kCoarsestResolutionNs = 2 * kNs;

bool storedAsAsked(const Instant& stored, const Instant& asked)
{
    const std::int64_t seconds = stored.seconds - asked.seconds;
    if (seconds < -2 || seconds > 2)
        return false;
    const std::int64_t off = seconds * kNs + stored.nanos - asked.nanos;
    return off > -kCoarsestResolutionNs && off < kCoarsestResolutionNs;
}

// Answers the shift dialog once it shows with the span, typed as a user types it, then Enter.
void answerShiftDialog(const platform::TimeSpan& span)
{
    QTimer::singleShot(0, [span] {
        auto* dialog = qobject_cast<zeit::TimeSpanDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->Sign->setCurrentIndex(span.negative ? 1 : 0);
        const std::pair<QSpinBox*, std::int64_t> fields[] = {
            {dialog->Days, span.days}, {dialog->Hours, span.hours}, {dialog->Minutes, span.minutes},
            {dialog->Seconds, span.seconds}};
        for (const auto& [field, value] : fields) {
            field->selectAll();
            QTest::keyClicks(field, QString::number(value));
        }
        QTest::keyClick(dialog->Seconds, Qt::Key_Return);
    });
}

}  // namespace

class RealVolumeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string volume = environment("STEMPELIX_VOLUME");
        if (volume.empty())
            GTEST_SKIP() << "no volume: run through tests/volumes/real_volumes.sh";
        const std::string outsideVolume = environment("STEMPELIX_VOLUME_OUTSIDE");
        std::istringstream(environment("STEMPELIX_VOLUME_HOLDS")) >> holdsFirst >> holdsLast;
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = volume + "/" + test;
        outside = (outsideVolume.empty() ? volume : outsideVolume) + "/" + test;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
        // Each file with times of its own, as the volume stores them.
        std::int64_t start = utcSeconds(2020, 2, 3, 4, 5, 6) * kNs + 123'456'789;
        for (const char* name : names) {
            std::ofstream(dir + "/" + name) << "Inhalt von " << name;
            testing_support::setFileTimes(dir + "/" + name, start - 86'400 * kNs, start);
            start += 86'400 * kNs + 2 * kNs;
        }
        // Some drivers show no access time of their own (fusefat shows the modification time).
        const DiskTimes a = diskTimes(dir + "/a.txt");
        volumeShowsAccessTime = a.accessed != a.modified;

        platform::DriveTable table;
        platform::Drive drive;
        drive.hostRoot = volume;
        table.set('C', drive);
        ::chdir(dir.c_str());
        platform::FileSystem::instance().installDriveTable(table);
        app = testing_support::createProgramForms();
        HauptForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(HauptForm));
        ASSERT_EQ(HauptForm->file1->count(), 3);
    }
    void TearDown() override
    {
        app.reset();
        ChosenDateTime = 0;
        ::chdir("/");
        platform::FileSystem::instance().installDriveTable(platform::hostDriveTable());
        if (!dir.empty() && !keepForAFreshMount) {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    }

    std::map<std::string, DiskTimes> disk() const
    {
        std::map<std::string, DiskTimes> times;
        for (const char* name : names)
            times[name] = diskTimes(dir + "/" + name);
        return times;
    }
    std::string status() const { return HauptForm->Status->fullText().toStdString(); }
    std::vector<std::string> messageTexts() const
    {
        std::vector<std::string> texts;
        for (const QString& text : messages.texts())
            texts.push_back(text.toStdString());
        return texts;
    }
    // The files the status line counts as changed (or moved): "3 Dateien geändert – …", the
    // outcome before what the next Ctrl+Z would take back.
    int countedChanged() const
    {
        static const QRegularExpression counted(QStringLiteral("^(\\d+) Dateie?n? (geändert|verschoben)"));
        const QString outcome = HauptForm->Status->fullText().section(QStringLiteral(" – "), 0, 0);
        const QRegularExpressionMatch match = counted.match(outcome);
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    }
    // The reason the message "Kann Datei nicht ändern !" gave for `name`, if one came.
    std::optional<QString> refusalOf(const std::string& name) const
    {
        const QString prefix = kCannotChange + QLatin1Char('\n') + QString::fromStdString(name) + QLatin1Char('\n');
        for (const QString& text : messages.texts())
            if (text.startsWith(prefix))
                return text.mid(prefix.size());
        return std::nullopt;
    }
    bool volumeHolds(const Instant& asked) const { return asked.seconds >= holdsFirst && asked.seconds <= holdsLast; }
    bool rangeKnown() const { return holdsLast > holdsFirst; }

    // What a command did to `asked` (the name and the time it asked for), judged on the disk:
    // each file carries the time asked for (or that rounded to the volume's resolution) and
    // no message refused it, or it carries the time it had before and a message said why; the
    // status line counts exactly the first kind; the access time stays. Returns the names taken.
    std::vector<std::string> expectWindowTellsWhatTheDiskShows(const std::map<std::string, DiskTimes>& before,
                                                               const std::map<std::string, Instant>& asked)
    {
        std::vector<std::string> taken;
        const auto now = disk();
        for (const auto& [name, askedTime] : asked) {
            SCOPED_TRACE(name);
            const DiskTimes& was = before.at(name);
            const DiskTimes& is = now.at(name);
            if (storedAsAsked(is.modified, askedTime)) {
                taken.push_back(name);
                EXPECT_EQ(refusalOf(name), std::nullopt) << "refused, yet the disk shows the stamp";
            } else {
                EXPECT_EQ(is.modified, was.modified) << "neither the time asked for nor the old one";
                const std::optional<QString> reason = refusalOf(name);
                EXPECT_TRUE(reason && !reason->isEmpty()) << "not stamped, and no message said why";
            }
            if (volumeShowsAccessTime) {
                EXPECT_EQ(is.accessed, was.accessed);
            }
            // The list's tool tip shows the time the disk holds (in the years where the local
            // time's rules are not the program's own choice).
            const std::int64_t seconds = is.modified.seconds;
            if (seconds >= utcSeconds(1980, 1, 1, 0, 0, 0) && seconds < utcSeconds(2100, 1, 1, 0, 0, 0)) {
                const QString shown = QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
                const QString tip = HauptForm->file1->toolTipText(indexOf(name));
                EXPECT_TRUE(tip.contains(shown)) << tip.toStdString() << " for " << shown.toStdString();
            }
        }
        for (const char* name : names)
            if (!asked.count(name)) {
                EXPECT_EQ(now.at(name), before.at(name)) << name << " was not asked for";
            }
        EXPECT_EQ(countedChanged(), static_cast<int>(taken.size())) << status();
        return taken;
    }

    int indexOf(const std::string& name) const
    {
        for (int i = 0; i < HauptForm->file1->count(); ++i)
            if (HauptForm->file1->name(i) == name)
                return i;
        return -1;
    }
    void selectAll()
    {
        lists::FileListBox& list = *HauptForm->file1;
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        list.selectAll();
    }
    // Ctrl+Z as the user presses it, the main window active again after a dialog.
    void pressCtrlZ()
    {
        HauptForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == HauptForm; }));
        HauptForm->file1->setFocus();
        QTest::keyClick(HauptForm->file1, Qt::Key_Z, Qt::ControlModifier);
    }
    // A shift of every file by the span, through "Um Zeitspanne verschieben…".
    void shiftAll(const platform::TimeSpan& span)
    {
        selectAll();
        answerShiftDialog(span);
        HauptForm->ShiftByTimeSpan();
    }
    static std::int64_t spanSeconds(const platform::TimeSpan& span)
    {
        const std::int64_t s = ((span.days * 24 + span.hours) * 60 + span.minutes) * 60 + span.seconds;
        return span.negative ? -s : s;
    }

    static constexpr const char* names[] = {"a.txt", "b.txt", "c.txt"};
    ScopedTimeZone zone{"Europe/Berlin"};
    std::string dir, outside;
    std::int64_t holdsFirst = 0, holdsLast = 0;
    bool volumeShowsAccessTime = true;
    bool keepForAFreshMount = false;  // the files stay for RealVolumeMountedAgain
    std::unique_ptr<ui::Application> app;
    ui::MessageRecorder messages;
};

// One file, then all, then a shift: every file carries what the window says, and Ctrl+Z gives
// back, command after command, exactly what the disk showed before each.
TEST_F(RealVolumeTest, StampOneThenAllThenAShiftAndCtrlZTakesEachBack)
{
    THauptForm& f = *HauptForm;
    const auto atStart = disk();

    ChosenDateTime = dateTimeValue({2024, 1, 15, 9, 30, 0});
    f.file1->setItemIndex(indexOf("b.txt"));
    f.BitBtn1->click();
    const Instant one{utcSeconds(2024, 1, 15, 8, 30, 0), 0};
    {
        SCOPED_TRACE("Ausgewählte Datei ändern");
        EXPECT_EQ(expectWindowTellsWhatTheDiskShows(atStart, {{"b.txt", one}}), std::vector<std::string>{"b.txt"});
    }

    const auto beforeAll = disk();
    messages.clear();
    ChosenDateTime = dateTimeValue({2023, 6, 1, 10, 0, 0});
    f.BitBtn2->click();
    const Instant all{utcSeconds(2023, 6, 1, 8, 0, 0), 0};
    {
        SCOPED_TRACE("Alle Dateien ändern");
        EXPECT_EQ(expectWindowTellsWhatTheDiskShows(beforeAll, {{"a.txt", all}, {"b.txt", all}, {"c.txt", all}})
                      .size(),
                  3u);
    }

    const auto beforeShift = disk();
    messages.clear();
    const platform::TimeSpan span{false, 0, 1, 0, 30};
    shiftAll(span);
    {
        SCOPED_TRACE("Um Zeitspanne verschieben… +1 h 30 s");
        std::map<std::string, Instant> asked;
        for (const char* name : names)
            asked[name] = beforeShift.at(name).modified.plusSeconds(spanSeconds(span));
        EXPECT_EQ(expectWindowTellsWhatTheDiskShows(beforeShift, asked).size(), 3u);
        EXPECT_NE(status().find("verschoben"), std::string::npos) << status();
    }

    // Ctrl+Z command after command, newest first, each to the time the disk showed before it
    // (the first to the nanoseconds the files had at the start).
    const struct {
        const char* what;
        const std::map<std::string, DiskTimes>& times;
        const char* status;
    } undos[] = {
        {"the shift", beforeShift, "3 Dateien zurückgesetzt – Strg+Z nimmt „3 Dateien geändert“ zurück"},
        {"all files", beforeAll, "3 Dateien zurückgesetzt – Strg+Z nimmt „1 Datei geändert“ zurück"},
        {"the selected file", atStart, "1 Datei zurückgesetzt"},
    };
    for (const auto& undo : undos) {
        SCOPED_TRACE(testing::Message() << "Ctrl+Z takes back " << undo.what);
        messages.clear();
        pressCtrlZ();
        EXPECT_EQ(disk(), undo.times);
        EXPECT_EQ(status(), undo.status);
        EXPECT_EQ(messageTexts(), std::vector<std::string>{});
    }
}

// A shift whose result the volume cannot hold is refused with its reason and leaves the file as
// it was, never cut to the volume's limit; what the volume holds is stamped; Ctrl+Z gives back
// exactly the times from before.
TEST_F(RealVolumeTest, AShiftBeyondWhatTheVolumeHoldsIsRefusedNeverCut)
{
    // To 1746, to 2293, to 2040 (past 32-bit seconds), to 1965 (before 1970, which SFTP cannot carry).
    for (const platform::TimeSpan& span : {platform::TimeSpan{true, 99'999, 0, 0, 0},
                                           platform::TimeSpan{false, 99'999, 0, 0, 0},
                                           platform::TimeSpan{false, 365 * 20, 0, 0, 0},
                                           platform::TimeSpan{true, 365 * 55, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << (span.negative ? "-" : "+") << span.days << " days");
        const auto before = disk();
        messages.clear();
        shiftAll(span);
        std::map<std::string, Instant> asked;
        for (const char* name : names)
            asked[name] = before.at(name).modified.plusSeconds(spanSeconds(span));
        const std::vector<std::string> taken = expectWindowTellsWhatTheDiskShows(before, asked);
        if (rangeKnown())
            for (const auto& [name, askedTime] : asked)
                if (!volumeHolds(askedTime)) {
                    EXPECT_EQ(std::count(taken.begin(), taken.end(), name), 0)
                        << name << " stamped beyond what the volume holds";
                }

        messages.clear();
        pressCtrlZ();
        if (taken.empty()) {
            EXPECT_EQ(disk(), before) << "Ctrl+Z after nothing taken";
        } else {
            EXPECT_EQ(disk(), before) << "Ctrl+Z";
            EXPECT_EQ(messageTexts(), std::vector<std::string>{});
        }
    }
}

// A file another program creates on the volume, or behind a mount that gives no notices, is
// listed within 3 s while the window is active; where no notice can come, the status line says
// that the folder is read every 2 s.
TEST_F(RealVolumeTest, AFileCreatedFromOutsideIsListed)
{
    if (environment("STEMPELIX_VOLUME_NOTICES") == "no") {
        EXPECT_EQ(status(), "Ordner wird alle 2 s neu gelesen");
    }
    std::ofstream(outside + "/neu.txt") << "von draußen";
    EXPECT_TRUE(QTest::qWaitFor([&] { return indexOf("neu.txt") >= 0; }, 3000));
}

// A stamp the volume does not keep (played by a step that puts b.txt's old times back after each
// setting) is reported with its reason and not counted; Ctrl+Z takes back the others exactly.
TEST_F(RealVolumeTest, AStampTheVolumeDoesNotKeepIsReportedWithItsReasonAndNotCounted)
{
    const auto before = disk();
    const DiskTimes b = before.at("b.txt");
    const std::string bPath = dir + "/b.txt";
    platform::setBetweenStampAndReadBack([&](bool) {
        testing_support::setFileTimes(bPath, b.accessed.inNanoseconds(), b.modified.inNanoseconds());
    });
    ChosenDateTime = dateTimeValue({2024, 1, 15, 9, 30, 0});
    const Instant asked{utcSeconds(2024, 1, 15, 8, 30, 0), 0};
    HauptForm->BitBtn2->click();
    platform::setBetweenStampAndReadBack({});

    EXPECT_EQ(expectWindowTellsWhatTheDiskShows(before, {{"a.txt", asked}, {"b.txt", asked}, {"c.txt", asked}}),
              (std::vector<std::string>{"a.txt", "c.txt"}));
    EXPECT_EQ(refusalOf("b.txt"), QStringLiteral("Zeit vom Datenträger nicht übernommen"));

    messages.clear();
    pressCtrlZ();
    EXPECT_EQ(disk(), before);
    EXPECT_EQ(messageTexts(), std::vector<std::string>{});
}

#ifdef STEMPELIX_HAVE_CAPTURE_DATE
// "Aufnahmedatum verwenden" reads each photo on the volume and stamps its capture date; the
// reading moves no access time (the stamp gives back the one the look saw), and a year no
// capture date can have counts as none.
TEST_F(RealVolumeTest, CaptureDatesAreStampedAndTheReadingMovesNoAccessTime)
{
    using namespace photo_fixtures;
    const std::string fotos = dir + "/Fotos";
    std::filesystem::create_directory(fotos);
    const struct {
        const char* name;
        std::string content;
        std::optional<Instant> stamped;  // none: left alone
    } photos[] = {
        {"a-versatz.jpg", jpeg(tiff(dated("2023:07:01 10:20:30", "25", "+05:30"))),
         Instant{utcSeconds(2023, 7, 1, 4, 50, 30), 250'000'000}},
        {"b-1900.jpg", jpeg(tiff(dated("1900:01:01 10:00:00"))), std::nullopt},
        {"c-6061.jpg", jpeg(tiff(dated("6061:01:01 10:00:00"))), std::nullopt},
    };
    for (const auto& p : photos) {
        std::ofstream(fotos + "/" + p.name, std::ios::binary) << p.content;
        testing_support::setFileTimes(fotos + "/" + p.name, diskTimes(dir + "/a.txt").accessed.inNanoseconds(),
                                      diskTimes(dir + "/a.txt").modified.inNanoseconds());
    }
    std::map<std::string, DiskTimes> before;
    for (const auto& p : photos)
        before[p.name] = diskTimes(fotos + "/" + p.name);
    THauptForm& f = *HauptForm;
    f.dir2->setDirectory(platform::PathForm("C:\\" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                         "\\Fotos"));
    ASSERT_EQ(f.file1->count(), 3);
    selectAll();

    f.UseCaptureDates();

    for (const auto& p : photos) {
        SCOPED_TRACE(p.name);
        const DiskTimes now = diskTimes(fotos + "/" + p.name);
        if (p.stamped) {
            EXPECT_TRUE(storedAsAsked(now.modified, *p.stamped));
        } else {
            EXPECT_EQ(now.modified, before.at(p.name).modified);
        }
        if (volumeShowsAccessTime) {
            EXPECT_EQ(now.accessed, before.at(p.name).accessed);
        }
    }
    EXPECT_EQ(countedChanged(), 0) << "the capture dates' clause has words of its own";
    EXPECT_NE(status().find("1 Datei auf ihr Aufnahmedatum gesetzt, 2 ohne Aufnahmedatum"), std::string::npos)
        << status();

    pressCtrlZ();
    for (const auto& p : photos) {
        EXPECT_EQ(diskTimes(fotos + "/" + p.name), before.at(p.name)) << p.name;
    }
}
#endif

// What the window reported of a stamp, a rounded shift and shifts beyond the volume's range,
// recorded as stat shows it in STEMPELIX_VOLUME_RECORD for RealVolumeMountedAgain, which the
// script runs once the volume is mounted again with STEMPELIX_VOLUME_MOUNTED_AGAIN naming that
// record: what a driver's cache read back must be what its disk holds.
TEST_F(RealVolumeTest, WhatTheWindowReportedIsRecordedForTheVolumeMountedAgain)
{
    const std::string record = environment("STEMPELIX_VOLUME_RECORD");
    if (record.empty())
        GTEST_SKIP() << "the volume is not mounted again";
    ChosenDateTime = dateTimeValue({2023, 6, 1, 10, 0, 0});
    const Instant all{utcSeconds(2023, 6, 1, 8, 0, 0), 0};
    auto before = disk();
    HauptForm->BitBtn2->click();
    EXPECT_EQ(expectWindowTellsWhatTheDiskShows(before, {{"a.txt", all}, {"b.txt", all}, {"c.txt", all}}).size(), 3u);
    // One second on: FAT keeps the even second below; to 1968, to 2297: beyond FAT and exFAT.
    for (const platform::TimeSpan& span : {platform::TimeSpan{false, 0, 0, 0, 1}, platform::TimeSpan{true, 365 * 55, 0, 0, 0},
                                           platform::TimeSpan{false, 99'999, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << (span.negative ? "-" : "+") << span.days << " days " << span.seconds << " s");
        before = disk();
        messages.clear();
        shiftAll(span);
        std::map<std::string, Instant> asked;
        for (const char* name : names)
            asked[name] = before.at(name).modified.plusSeconds(spanSeconds(span));
        expectWindowTellsWhatTheDiskShows(before, asked);
    }
    std::ofstream out(record);
    for (const auto& [name, times] : disk())
        out << dir << "/" << name << " " << times.modified.seconds << " " << times.modified.nanos << "\n";
    keepForAFreshMount = true;
}

TEST(RealVolumeMountedAgain, HoldsTheTimesTheWindowReported)
{
    const std::string record = environment("STEMPELIX_VOLUME_MOUNTED_AGAIN");
    std::ifstream in(record);
    if (record.empty() || !in)
        GTEST_SKIP() << "nothing recorded";
    std::string path;
    Instant reported;
    std::set<std::string> directories;
    int files = 0;
    while (in >> path >> reported.seconds >> reported.nanos) {
        EXPECT_EQ(diskTimes(path).modified, reported) << path;
        directories.insert(std::filesystem::path(path).parent_path().string());
        ++files;
    }
    EXPECT_EQ(files, 3);
    for (const std::string& directory : directories)
        std::filesystem::remove_all(directory);
}
