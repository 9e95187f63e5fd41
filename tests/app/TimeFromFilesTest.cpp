#include "FixtureVolumes.h"
#include "ProgramForms.h"
#include "StampTestSupport.h"
#include "app/HauptPrg.h"
#include "ui/Application.h"
#include "ui/BitBtn.h"
#include "ui/CalendarGrid.h"
#include "ui/FileListBox.h"
#include "ui/MaskEdit.h"
#include "ui/MessageBox.h"
#include "ui/StatusLine.h"
#include "ui/TrackBar.h"
#include "zeit/Zeit.h"

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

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

class TimeFromFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ChosenDateTime = 0;
        c = volumes.addDrive('C');
        fotos = FixtureVolumes::makeDir(c, "Fotos");
    }
    void TearDown() override { ChosenDateTime = 0; }

    void openWindow()
    {
        volumes.install(fotos);
        app = testing_support::createProgramForms();
    }
    int indexOf(const std::string& name) const
    {
        for (int i = 0; i < HauptForm->file1->count(); ++i)
            if (HauptForm->file1->name(i) == name)
                return i;
        return -1;
    }
    std::string status() const { return HauptForm->Status->fullText().toStdString(); }
    std::string dialogControls() const
    {
        return Form1->Calendar1->date().toString(QStringLiteral("d.M.yyyy")).toStdString() + " " +
               (Form1->MaskEdit1->Text() + ':' + Form1->MaskEdit2->Text() + ':' + Form1->MaskEdit3->Text()).toStdString();
    }

    ScopedTimeZone zone{"Europe/Berlin"};
    FixtureVolumes volumes;
    std::string c, fotos;
    std::unique_ptr<ui::Application> app;
    ui::MessageRecorder messages;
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
