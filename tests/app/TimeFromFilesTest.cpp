#include "FixtureVolumes.h"
#include "ProgramFixture.h"
#include "StampTestSupport.h"
#include "app/HauptPrg.h"
#include "ui/Application.h"
#include "ui/BitBtn.h"
#include "ui/CalendarGrid.h"
#include "lists/FileListBox.h"
#include "ui/MaskEdit.h"
#include "ui/MessageBox.h"
#include "ui/StatusLine.h"
#include "ui/TrackBar.h"
#include "zeit/Zeit.h"

#include "zeit/TimeSpanDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

#ifdef STEMPELIX_HAVE_CAPTURE_DATE
#include "../photo/ExifFixtures.h"
#endif

using testing_support::dateTimeValue;
using testing_support::DirectoryWatch;
using testing_support::FileSnapshot;
using testing_support::FixtureVolumes;
using testing_support::kOldAccessNs;
using testing_support::kOldModificationNs;
using testing_support::makeOldFile;
using testing_support::ScopedTimeZone;
using testing_support::setFileTimes;
using testing_support::utcSeconds;

namespace {

constexpr std::int64_t kNs = 1'000'000'000;

}  // namespace

class TimeFromFilesTest : public testing_support::ProgramTest {
protected:
    void SetUp() override { fotos = FixtureVolumes::makeDir(c, "Fotos"); }

    void openWindow() { startIn(fotos); }
    int indexOf(const std::string& name) const
    {
        for (int i = 0; i < HauptForm->file1->count(); ++i)
            if (HauptForm->file1->name(i) == name)
                return i;
        return -1;
    }
    std::string status() const { return HauptForm->Status->fullText().toStdString(); }
    // Selects these names of the list, as a user selects several.
    void select(const std::vector<std::string>& names)
    {
        lists::FileListBox& list = *HauptForm->file1;
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        list.clearSelection();
        for (const std::string& n : names) {
            const int row = indexOf(n);
            ASSERT_GE(row, 0) << n;
            list.selectionModel()->select(list.model()->index(row, 0), QItemSelectionModel::Select);
        }
    }
    std::map<std::string, FileSnapshot> snapshot() const
    {
        std::map<std::string, FileSnapshot> entries;
        for (const auto& e : std::filesystem::directory_iterator(fotos))
            entries[e.path().filename().string()] = FileSnapshot::of(e.path().string());
        return entries;
    }
    std::int64_t modificationNs(const std::string& name) const
    {
        return FileSnapshot::of(fotos + "/" + name).modificationNs;
    }
    std::string dialogControls() const
    {
        return Form1->Calendar1->date().toString(QStringLiteral("d.M.yyyy")).toStdString() + " " +
               (Form1->MaskEdit1->Text() + ':' + Form1->MaskEdit2->Text() + ':' + Form1->MaskEdit3->Text()).toStdString();
    }

    std::string fotos;
};

// The file's own time becomes the chosen one: the dialog's controls, its caption and the status
// line show it, and the file is only looked at. Stamping with it then follows the chosen time's
// two-second steps.
TEST_F(TimeFromFilesTest, TakeTimeOfFilePutsTheFilesTimeIntoTheDialog)
{
    const std::string vorlage = makeOldFile(fotos, "vorlage.jpg", "Vorlage");
    const std::int64_t summer = utcSeconds(2024, 5, 17, 12, 7, 59);  // 14:07:59 CEST
    setFileTimes(vorlage, kOldAccessNs, summer * kNs + 123'456'789);
    makeOldFile(fotos, "ziel.jpg", "Ziel");
    openWindow();
    THauptForm& f = *HauptForm;
    const FileSnapshot before = FileSnapshot::of(vorlage);
    DirectoryWatch watch(fotos);

    f.file1->setItemIndex(indexOf("vorlage.jpg"));
    f.TakeTimeOfFile();

    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(dialogControls(), "17.5.2024 14:07:59");
    EXPECT_EQ(Form1->TrackBar1->Position(), 2024);
    EXPECT_DOUBLE_EQ(ChosenDateTime, dateTimeValue({2024, 5, 17, 14, 7, 59}));
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("17.05.2024 14:07:58"));
    EXPECT_EQ(status(), "Zeit: 17.05.2024 14:07:58");
    EXPECT_EQ(watch.take(), std::vector<std::string>{});  // not opened, not changed
    EXPECT_EQ(FileSnapshot::of(vorlage), before);

    f.file1->setItemIndex(indexOf("ziel.jpg"));
    f.BitBtn1->click();
    EXPECT_EQ(FileSnapshot::of(fotos + "/ziel.jpg").modificationNs, (summer - 1) * kNs);
}

// A time outside the dialog's years, a file gone since the list was read, and no file chosen:
// one message each, and the chosen time, the dialog and the status line stay as they were.
TEST_F(TimeFromFilesTest, TakeTimeOfFileRefusesWhatTheDialogCannotHold)
{
    setFileTimes(makeOldFile(fotos, "1979.txt", "alt"), kOldAccessNs, utcSeconds(1979, 12, 31, 22, 59, 59) * kNs);
    setFileTimes(makeOldFile(fotos, "2100.txt", "neu"), kOldAccessNs, utcSeconds(2100, 1, 1, 0, 0, 0) * kNs);
    setFileTimes(makeOldFile(fotos, "1975.txt", "früh"), kOldAccessNs, utcSeconds(1975, 6, 1, 10, 0, 0) * kNs + 5);
    makeOldFile(fotos, "weg.txt", "weg");
    openWindow();
    THauptForm& f = *HauptForm;
    std::filesystem::remove(fotos + "/weg.txt");
    ChosenDateTime = dateTimeValue({2023, 6, 1, 10, 0, 0});
    Form1->chooseDateTime(ChosenDateTime);
    f.Status->setFullText(QStringLiteral("vorher"));

    struct Case {
        const char* name;
        QString message;
    };
    const Case cases[] = {
        {"1979.txt", QStringLiteral("Zeit der Datei liegt nicht zwischen 1980 und 2099 !\n1979.txt\n31.12.1979 23:59:59")},
        {"2100.txt", QStringLiteral("Zeit der Datei liegt nicht zwischen 1980 und 2099 !\n2100.txt\n01.01.2100 01:00:00")},
        {"1975.txt", QStringLiteral("Zeit der Datei liegt nicht zwischen 1980 und 2099 !\n1975.txt\n01.06.1975 11:00:00")},
        {"weg.txt", QStringLiteral("Kann Zeit der Datei nicht lesen !\nweg.txt\nnicht mehr vorhanden")},
        {nullptr, QStringLiteral("Es ist keine Datei ausgewählt !")},
    };
    for (const Case& k : cases) {
        messages.clear();
        f.file1->setItemIndex(k.name ? indexOf(k.name) : -1);
        f.TakeTimeOfFile();
        EXPECT_EQ(messages.texts(), QStringList{k.message}) << (k.name ? k.name : "none");
        EXPECT_DOUBLE_EQ(ChosenDateTime, dateTimeValue({2023, 6, 1, 10, 0, 0}));
        EXPECT_EQ(dialogControls(), "1.6.2023 10:00:00");
        EXPECT_EQ(status(), "vorher");
    }
}

// From the menu: the file the menu was opened on gives its time, also when it is not the first of
// several selected.
TEST_F(TimeFromFilesTest, TheMenuTakesTheTimeOfTheFileItWasOpenedOn)
{
    setFileTimes(makeOldFile(fotos, "a.jpg", "a"), kOldAccessNs, utcSeconds(2021, 1, 10, 8, 0, 0) * kNs);
    setFileTimes(makeOldFile(fotos, "b.jpg", "b"), kOldAccessNs, utcSeconds(2022, 8, 20, 10, 30, 12) * kNs);
    openWindow();
    THauptForm& f = *HauptForm;
    select({"a.jpg", "b.jpg"});
    lists::FileListBox& list = *f.file1;
    const QPoint at = list.visualRect(list.model()->index(indexOf("b.jpg"), 0)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &event);
    ASSERT_TRUE(f.FileMenu->isVisible());
    QAction* take = nullptr;
    for (QAction* a : f.FileMenu->actions())
        if (a->text() == QStringLiteral("&Zeit dieser Datei übernehmen"))
            take = a;
    ASSERT_NE(take, nullptr);
    f.FileMenu->hide();
    take->trigger();
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(dialogControls(), "20.8.2022 12:30:12");
    EXPECT_EQ(status(), "Zeit: 20.08.2022 12:30:12");
}

#ifdef STEMPELIX_HAVE_CAPTURE_DATE
// Each selected photo gets its own capture date, to the subsecond and in its own offset, else as
// local time; the files without one, unreadable, broken or no regular file are left alone and
// named in one message at the end, each under its reason. No access time moves, and Ctrl+Z gives every time back.
TEST_F(TimeFromFilesTest, UseCaptureDatesStampsEachPhotoAndNamesTheRest)
{
    using namespace photo_fixtures;
    ASSERT_EQ(std::system("command -v exiv2 >/dev/null 2>&1"), 0) << "scripts/deps.sh installs the exiv2 tool";
    const std::string dated = jpeg(tiff(photo_fixtures::dated("2023:07:01 10:20:30", "25", "+05:30")));
    struct Photo {
        const char* name;
        std::string content;
        std::int64_t stampedNs;  // 0: left alone
    };
    const std::vector<Photo> photos = {
        {"a-versatz.jpg", dated, utcSeconds(2023, 7, 1, 4, 50, 30) * kNs + 250'000'000},
        {"b-ortszeit.jpg", jpeg(tiff(photo_fixtures::dated("2023:01:15 08:00:00"))), utcSeconds(2023, 1, 15, 7, 0, 0) * kNs},
        {"c-sommer.jpg", jpeg(tiff(photo_fixtures::dated("2023:08:15 08:00:00", "5"))),
         utcSeconds(2023, 8, 15, 6, 0, 0) * kNs + 500'000'000},
        {"d-bild.png", "", utcSeconds(2022, 12, 24, 17, 0, 0) * kNs},
        {"e-ohne-exif.jpg", jpeg(tiff(TiffLayout{})), 0},
        {"f-abgeschnitten.jpg", dated.substr(0, 40), 0},
        {"g-text.jpg", "kein Bild", 0},
        {"h-rohr.jpg", "wird zur Pipe", 0},
        {"i-nurlesen.jpg", dated, 0},
        {"j-leer.jpg", "", 0},
    };
    for (const Photo& p : photos)
        makeOldFile(fotos, p.name, p.content);
    // A 1 x 1 grey PNG, its Exif written by the exiv2 tool.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\0\0\0\0\x3a\x7e\x9b\x55"
                          "\0\0\0\nIDAT\x78\x9c\x63\x60\0\0\0\x02\0\x01\xe2\x21\xbc\x33\0\0\0\0IEND\xae\x42\x60\x82",
                          67);
    std::ofstream(fotos + "/d-bild.png", std::ios::binary) << png;
    const std::string command =
        "exiv2 -M'set Exif.Photo.DateTimeOriginal 2022:12:24 18:00:00' '" + fotos + "/d-bild.png' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ::chmod((fotos + "/i-nurlesen.jpg").c_str(), 0444);
    for (const Photo& p : photos)
        setFileTimes(fotos + "/" + p.name, kOldAccessNs, kOldModificationNs);
    openWindow();
    THauptForm& f = *HauptForm;
    ASSERT_EQ(f.file1->count(), static_cast<int>(photos.size()));
    // Made a FIFO after the list was read: never opened (a blocking open would hang here).
    std::filesystem::remove(fotos + "/h-rohr.jpg");
    ASSERT_EQ(::mkfifo((fotos + "/h-rohr.jpg").c_str(), 0644), 0);
    const auto before = snapshot();
    std::vector<std::string> all;
    for (const Photo& p : photos)
        all.push_back(p.name);
    select(all);

    f.UseCaptureDates();

    // Each left alone under its own reason: the read-only photo's date is readable, but a stamp
    // would refuse it.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("4 Dateien ohne lesbares Aufnahmedatum, nicht geändert\n"
                                                           "e-ohne-exif.jpg\nf-abgeschnitten.jpg\ng-text.jpg\nj-leer.jpg\n\n"
                                                           "1 Datei keine gewöhnliche Datei, nicht geändert\nh-rohr.jpg\n\n"
                                                           "1 Datei schreibgeschützt, nicht geändert\ni-nurlesen.jpg")});
    EXPECT_EQ(status(), "4 Dateien auf ihr Aufnahmedatum gesetzt, 4 ohne Aufnahmedatum, 2 nicht geändert – Strg+Z nimmt zurück");
    const auto after = snapshot();
    for (const Photo& p : photos) {
        FileSnapshot expected = before.at(p.name);
        if (p.stampedNs != 0)
            expected.modificationNs = p.stampedNs;
        EXPECT_EQ(after.at(p.name), expected) << p.name;  // the access time too
    }

    messages.clear();
    f.UndoLastStamp();
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(status(), "4 Dateien zurückgesetzt");
}
#endif

namespace {

// Answers the shift dialog once it shows: the span typed as a user types it, then Enter; or Esc.
void answerShiftDialog(const std::optional<platform::TimeSpan>& span)
{
    QTimer::singleShot(0, [span] {
        auto* dialog = qobject_cast<zeit::TimeSpanDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (!span) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        dialog->Sign->setCurrentIndex(span->negative ? 1 : 0);
        const std::pair<QSpinBox*, std::int64_t> fields[] = {
            {dialog->Days, span->days}, {dialog->Hours, span->hours}, {dialog->Minutes, span->minutes},
            {dialog->Seconds, span->seconds}};
        for (const auto& [field, value] : fields) {
            field->selectAll();
            QTest::keyClicks(field, QString::number(value));
        }
        QTest::keyClick(dialog->Seconds, Qt::Key_Return);
    });
}

}  // namespace

// Every selected file moves from its own time by the span, to the nanosecond, also across the
// change to summer time (a day is 86 400 seconds); Esc moves nothing, and Ctrl+Z gives back
// exactly what the last shift found.
TEST_F(TimeFromFilesTest, ShiftByTimeSpanMovesEachFileFromItsOwnTimeExactly)
{
    const std::int64_t aStart = utcSeconds(2024, 3, 30, 11, 0, 0) * kNs + 123'456'789;  // 12:00 CET, before the change
    const std::int64_t bStart = utcSeconds(2024, 3, 31, 0, 30, 0) * kNs + 1;            // 01:30 CET, the night of it
    for (const auto& [name, start] : {std::pair{"a.jpg", aStart}, std::pair{"b.jpg", bStart}})
        setFileTimes(makeOldFile(fotos, name, name), kOldAccessNs, start);
    makeOldFile(fotos, "c.jpg", "nicht gewählt");
    openWindow();
    THauptForm& f = *HauptForm;
    select({"a.jpg", "b.jpg"});
    const auto untouched = FileSnapshot::of(fotos + "/c.jpg");

    struct Step {
        const char* what;
        std::optional<platform::TimeSpan> span;
        std::int64_t shiftNs;
    };
    const Step steps[] = {
        {"+1 h 30 s", platform::TimeSpan{false, 0, 1, 0, 30}, 3630 * kNs},
        {"Esc", std::nullopt, 0},
        {"a span of 0", platform::TimeSpan{true, 0, 0, 0, 0}, 0},
        {"-2 days", platform::TimeSpan{true, 2, 0, 0, 0}, -2 * 86400 * kNs},
        {"+2 days", platform::TimeSpan{false, 2, 0, 0, 0}, 2 * 86400 * kNs},
    };
    std::int64_t shift = 0, lastShift = 0;
    for (const Step& k : steps) {
        SCOPED_TRACE(k.what);
        answerShiftDialog(k.span);
        f.ShiftByTimeSpan();
        shift += k.shiftNs;
        if (k.span && k.shiftNs != 0)
            lastShift = k.shiftNs;
        EXPECT_EQ(modificationNs("a.jpg"), aStart + shift);
        EXPECT_EQ(modificationNs("b.jpg"), bStart + shift);
        EXPECT_EQ(FileSnapshot::of(fotos + "/c.jpg"), untouched);
        EXPECT_EQ(FileSnapshot::of(fotos + "/a.jpg").accessNs, kOldAccessNs);
        if (k.span && k.shiftNs == 0) {
            // Nothing moved: what Ctrl+Z takes back stays, and the line says which.
            EXPECT_EQ(status(), "Zeitspanne 0 – nichts verschoben – Strg+Z nimmt „2 Dateien verschoben“ zurück");
        }
    }
    EXPECT_EQ(status(), "2 Dateien verschoben – Strg+Z nimmt zurück");
    // After the last +2 days, a (12:00:30 CET plus an hour) shows 14:00:30 summer time: 48 hours.
    const std::int64_t aNow = modificationNs("a.jpg") / kNs;
    EXPECT_EQ(aNow, utcSeconds(2024, 3, 30, 12, 0, 30));
    EXPECT_TRUE(messages.messages().empty());

    f.UndoLastStamp();
    EXPECT_EQ(modificationNs("a.jpg"), aStart + shift - lastShift);
    EXPECT_EQ(modificationNs("b.jpg"), bStart + shift - lastShift);
    EXPECT_EQ(status(), "2 Dateien zurückgesetzt – Strg+Z nimmt „2 Dateien verschoben“ zurück");
    // The shifts before it go back in turn, newest first, to the times from before the first.
    f.UndoLastStamp();
    f.UndoLastStamp();
    EXPECT_EQ(modificationNs("a.jpg"), aStart);
    EXPECT_EQ(modificationNs("b.jpg"), bStart);
    EXPECT_EQ(status(), "2 Dateien zurückgesetzt");
    EXPECT_TRUE(messages.messages().empty());
}

// Each selected file whose name holds a date gets it as local time, exact to the second (a
// Pixel's milliseconds kept, a dateless pattern at noon); the others are named at the end; Ctrl+Z
// gives every time back.
TEST_F(TimeFromFilesTest, UseNameDatesStampsTheDateEachNameHolds)
{
    struct File {
        const char* name;
        std::int64_t stampedNs;  // 0: left alone
    };
    const File files[] = {
        {"IMG_20240517_140759.jpg", utcSeconds(2024, 5, 17, 12, 7, 59) * kNs},
        {"PXL_20231224_180000123.jpg", utcSeconds(2023, 12, 24, 17, 0, 0) * kNs + 123'000'000},
        {"IMG-20240517-WA0001.jpg", utcSeconds(2024, 5, 17, 10, 0, 0) * kNs},
        {"Screenshot from 2024-05-17 14-07-58.png", utcSeconds(2024, 5, 17, 12, 7, 58) * kNs},
        {"urlaub.jpg", 0},
        {"IMG_20241317_140758.jpg", 0},
    };
    for (const File& k : files)
        setFileTimes(makeOldFile(fotos, k.name, k.name), kOldAccessNs, kOldModificationNs);
    openWindow();
    THauptForm& f = *HauptForm;
    const auto before = snapshot();
    std::vector<std::string> all;
    for (const File& k : files)
        all.push_back(k.name);
    select(all);

    f.UseNameDates();

    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("2 Dateien ohne Datum im Namen, nicht geändert\n"
                                                           "IMG_20241317_140758.jpg\nurlaub.jpg")});
    EXPECT_EQ(status(), "4 Dateien auf das Datum im Namen gesetzt, 2 ohne Datum im Namen – Strg+Z nimmt zurück");
    const auto after = snapshot();
    for (const File& k : files) {
        FileSnapshot expected = before.at(k.name);
        if (k.stampedNs != 0)
            expected.modificationNs = k.stampedNs;
        EXPECT_EQ(after.at(k.name), expected) << k.name;
    }
    messages.clear();
    f.UndoLastStamp();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(status(), "4 Dateien zurückgesetzt");
}

// Three files in list order at the chosen time and one and two minutes later, exactly (the odd
// second kept); the status line names the first and the last time; Esc stamps nothing; Ctrl+Z
// gives every time back.
TEST_F(TimeFromFilesTest, TimeSequenceStampsEachFileOneStepLater)
{
    for (const char* name : {"scan1.tif", "scan2.tif", "scan3.tif", "anders.tif"})
        setFileTimes(makeOldFile(fotos, name, name), kOldAccessNs, kOldModificationNs);
    ChosenDateTime = dateTimeValue({2024, 5, 17, 14, 7, 59});
    openWindow();
    THauptForm& f = *HauptForm;
    select({"scan1.tif", "scan2.tif", "scan3.tif"});
    const auto before = snapshot();

    // Esc: nothing stamped.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<zeit::TimeSpanDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    f.StampTimeSequence();
    EXPECT_EQ(snapshot(), before);

    // The step the dialog offers first, a minute, taken with Enter.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<zeit::TimeSpanDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Zeitfolge"));
        EXPECT_FALSE(dialog->Sign->isVisible());
        EXPECT_EQ(dialog->span().totalSeconds(), 60);
        QTest::keyClick(dialog->Days, Qt::Key_Return);
    });
    f.StampTimeSequence();
    const std::int64_t first = utcSeconds(2024, 5, 17, 12, 7, 59) * kNs;
    EXPECT_EQ(modificationNs("scan1.tif"), first);
    EXPECT_EQ(modificationNs("scan2.tif"), first + 60 * kNs);
    EXPECT_EQ(modificationNs("scan3.tif"), first + 120 * kNs);
    EXPECT_EQ(FileSnapshot::of(fotos + "/anders.tif"), before.at("anders.tif"));
    EXPECT_EQ(FileSnapshot::of(fotos + "/scan2.tif").accessNs, kOldAccessNs);
    EXPECT_EQ(status(), "3 Dateien auf 17.05.2024 14:07:59 bis 17.05.2024 14:09:59 gesetzt – Strg+Z nimmt zurück");
    EXPECT_TRUE(messages.messages().empty());

    f.UndoLastStamp();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(status(), "3 Dateien zurückgesetzt");
}
