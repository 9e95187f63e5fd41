// The main window's columns: the file list's time column after commands, the borders that the
// mouse drags, and the window's growth for them.
#include "FixtureVolumes.h"
#include "ProgramFixture.h"
#include "StampTestSupport.h"
#include "app/HauptPrg.h"
#include "dirtree/Tdirtree.h"
#include "lists/FileListBox.h"
#include "ui/Application.h"
#include "ui/BitBtn.h"
#include "ui/ColumnBorder.h"
#include "ui/Image.h"
#include "ui/StatusLine.h"
#include "zeit/Zeit.h"

#include <QAction>
#include <QHeaderView>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::dateTimeValue;
using testing_support::FixtureVolumes;
using testing_support::kOldAccessNs;
using testing_support::makeOldFile;
using testing_support::ScopedTimeZone;
using testing_support::setFileTimes;
using testing_support::utcSeconds;

class ColumnsTest : public testing_support::ProgramTest {
protected:
    void SetUp() override
    {
        fotos = FixtureVolumes::makeDir(c, "Fotos");
        for (const auto& [n, day] : std::initializer_list<std::pair<const char*, int>>{{"a.jpg", 3}, {"b.jpg", 1}, {"c.jpg", 2}}) {
            makeOldFile(fotos, n, std::string("Bild ") + n);
            setFileTimes(fotos + "/" + n, kOldAccessNs, utcSeconds(2023, 3, day, 10, 0, 0) * 1'000'000'000);
        }
        startIn(fotos);
        ASSERT_TRUE(activateMainWindow());
    }

    QString timeOf(const std::string& name) const
    {
        const lists::FileListBox& list = *HauptForm->file1;
        const int row = list.listing().find(name);
        return row < 0 ? QString() : list.model()->data(list.model()->index(row, 0), lists::FileListModel::TimeTextRole).toString();
    }
    // A border dragged by the mouse, `distance` pixels to the right; the border moves along, so
    // each step is placed where the pointer is on the screen.
    static void drag(QWidget* border, int distance)
    {
        const QPoint start = border->mapToGlobal(QPoint(border->width() / 2, border->height() / 2));
        const auto at = [&](int d) { return border->mapFromGlobal(start + QPoint(d, 0)); };
        QTest::mousePress(border, Qt::LeftButton, {}, at(0));
        QTest::mouseMove(border, at(distance / 2));
        QTest::mouseMove(border, at(distance));
        QTest::mouseRelease(border, Qt::LeftButton, {}, at(distance));
    }

    std::string fotos;
};

// With "Zeiten anzeigen" on, a stamp shows at once in the column, and so does Ctrl+Z; sorted by
// time, the stamped file moves where its new time puts it.
TEST_F(ColumnsTest, TheTimeColumnShowsAStampedFilesNewTimeRightAfterTheStampAndAfterCtrlZ)
{
    THauptForm& f = *HauptForm;
    f.ShowTimesItem->trigger();
    ASSERT_TRUE(f.file1->showsTimes());
    ASSERT_EQ(timeOf("b.jpg"), QStringLiteral("01.03.2023 11:00:00"));
    for (int i = 0; i < 2; ++i) {
        QHeaderView* header = f.file1->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
    }
    ASSERT_EQ(f.file1->name(0), "a.jpg");  // newest first

    ChosenDateTime = dateTimeValue({2024, 1, 15, 9, 30, 0});
    f.file1->setItemIndex(f.file1->listing().find("b.jpg"));
    f.BitBtn1->click();
    EXPECT_EQ(timeOf("b.jpg"), QStringLiteral("15.01.2024 09:30:00"));
    EXPECT_EQ(f.file1->name(0), "b.jpg");  // now the newest
    EXPECT_EQ(timeOf("a.jpg"), QStringLiteral("03.03.2023 11:00:00"));

    f.file1->setFocus();
    QTest::keyClick(f.file1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(timeOf("b.jpg"), QStringLiteral("01.03.2023 11:00:00"));
    EXPECT_EQ(f.file1->name(0), "a.jpg");
    EXPECT_EQ(f.file1->name(2), "b.jpg");
}

// Shown, the column widens the list and the window by its width, the controls on the right
// moving with the list's edge; hidden again, everything is back at its designed place.
TEST_F(ColumnsTest, TheTimeColumnWidensTheListAndTheWindowAndGivesItBack)
{
    THauptForm& f = *HauptForm;
    const int column = f.file1->timeColumnWidth();
    f.ShowTimesItem->trigger();
    EXPECT_EQ(f.file1->geometry(), QRect(153, 0, 177 + column, 394));
    EXPECT_EQ(f.width(), 634 + column);
    EXPECT_EQ(f.ZeitBtn->geometry(), QRect(376 + column, 216, 201, 33));
    EXPECT_EQ(f.Image2->pos(), QPoint(328 + column, 0));
    EXPECT_GE(f.Status->geometry().left(), f.file1->geometry().right());
    EXPECT_LE(f.Status->geometry().right(), f.width());

    f.ShowTimesItem->trigger();
    EXPECT_FALSE(f.file1->showsTimes());
    EXPECT_EQ(f.file1->geometry(), QRect(153, 0, 177, 394));
    EXPECT_EQ(f.width(), 634);
    EXPECT_EQ(f.ZeitBtn->geometry(), QRect(376, 216, 201, 33));
}

// The borders between the columns are dragged with the mouse: the list widens, the controls on
// the right follow, the window grows to keep them; the window's own resizing keeps the widths.
TEST_F(ColumnsTest, ADraggedBorderWidensTheListAndTheWindowsOwnResizeKeepsTheWidths)
{
    THauptForm& f = *HauptForm;
    ASSERT_NE(f.ListBorder, nullptr);
    EXPECT_EQ(f.ListBorder->geometry().center().x(), 330);
    EXPECT_EQ(f.TreeBorder->geometry().center().x(), 153);
    drag(f.ListBorder, 60);
    EXPECT_EQ(f.file1->geometry(), QRect(153, 0, 237, 394));
    EXPECT_EQ(f.ZeitBtn->pos(), QPoint(376 + 60, 216));
    EXPECT_EQ(f.width(), 634 + 60);
    drag(f.TreeBorder, 40);
    EXPECT_EQ(f.dir->geometry(), QRect(0, 0, 193, 394));
    EXPECT_EQ(f.file1->geometry(), QRect(193, 0, 237, 394));
    EXPECT_EQ(f.ZeitBtn->pos(), QPoint(376 + 100, 216));

    f.resize(f.width() + 20, 600);
    QApplication::processEvents();
    EXPECT_EQ(f.dir->geometry(), QRect(0, 0, 193, 600));
    EXPECT_EQ(f.file1->geometry(), QRect(193, 0, 237, 600));
    EXPECT_EQ(f.ZeitBtn->pos(), QPoint(376 + 100, 216));
    EXPECT_EQ(f.ListBorder->geometry().height(), 600);
    // Past the screen's edge the window stops, and the controls stay on the screen.
    drag(f.ListBorder, 5000);
    const QRect screen = f.screen()->availableGeometry();
    EXPECT_LE(f.mapToGlobal(QPoint(f.width(), 0)).x(), screen.right() + 1);
    EXPECT_LE(f.Image2->geometry().right(), f.width());
    const int wide = f.width();
    // Narrowed by dragging: no column below its least width, the window stays as wide.
    drag(f.ListBorder, -1000);
    EXPECT_GE(f.file1->width(), 40);
    EXPECT_EQ(f.width(), wide);
}
