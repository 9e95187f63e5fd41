// Several files chosen in the file list with the mouse and the keys, and the list's context menu,
// on the real main window: what is selected, what the menu offers and which files get stamped.
#include "FixtureVolumes.h"
#include "ProgramFixture.h"
#include "StampTestSupport.h"
#include "app/HauptPrg.h"
#include "ui/Application.h"
#include "ui/BitBtn.h"
#include "lists/FileListBox.h"
#include "ui/MessageBox.h"
#include "zeit/Zeit.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <map>

using testing_support::dateTimeValue;
using testing_support::FileSnapshot;
using testing_support::FixtureVolumes;
using testing_support::kOldAccessNs;
using testing_support::kOldModificationNs;
using testing_support::makeOldFile;
using testing_support::ScopedTimeZone;
using testing_support::setFileTimes;
using testing_support::utcSeconds;

namespace {

const double kChosen = dateTimeValue({2024, 1, 15, 9, 30, 0});
// Berlin is one hour ahead of UTC in January, so 09:30 there is 08:30 UTC.
const std::int64_t kStamped = utcSeconds(2024, 1, 15, 8, 30, 0);
// In alphabetical order, so that an index here is also the row in the list: row 0 is a.txt, row 4
// is e.txt. The tests click by row and compare by name.
const char* const kNames[] = {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"};

}  // namespace

class SelectionMenuTest : public testing_support::ProgramTest {
protected:
    void SetUp() override
    {
        dir = FixtureVolumes::makeDir(c, "Texte");
        for (const char* n : kNames)
            makeOldFile(dir, n, std::string("Inhalt ") + n);
        startIn(dir);
        ASSERT_TRUE(activateMainWindow());
        list = HauptForm->file1;
        ASSERT_EQ(list->count(), 5);
        ChosenDateTime = kChosen;
    }
    void TearDown() override
    {
        if (QMenu* menu = HauptForm->FileMenu; menu->isVisible())
            menu->hide();
    }

    // visualRect() answers in viewport coordinates, which is why the mouse events go to the
    // viewport and not to the list itself.
    QPoint centreOf(int row) const { return list->visualRect(list->model()->index(row, 0)).center(); }
    void click(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, centreOf(row));
    }
    // A right click as the window system delivers it: the press, then the menu's event, then the
    // release.
    void rightClick(const QPoint& at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(list->viewport(), Qt::RightButton, modifiers, at);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at), modifiers);
        // sendEvent() returns only after the handlers have run, so the release that follows cannot
        // overtake the menu's event.
        QApplication::sendEvent(list->viewport(), &menu);
        QTest::mouseRelease(list->viewport(), Qt::RightButton, modifiers, at);
    }
    // The menu key: the window system turns it into the menu's event for the focused list.
    void menuKey()
    {
        list->setFocus();
        // The keyboard event carries no useful position, so the list has to find the name by
        // itself; it must not be looked up from the point.
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), list->mapToGlobal(QPoint()));
        QApplication::sendEvent(list, &menu);
    }
    // The names come in the order selectedItemIndexes() gives them. The tests expect list order,
    // also after selecting upwards.
    std::vector<std::string> selected() const
    {
        std::vector<std::string> names;
        for (int i : list->selectedItemIndexes())
            names.push_back(list->name(i));
        return names;
    }
    // Covers all five files, so that comparing two of these maps also shows that the files not
    // meant were left alone.
    std::map<std::string, FileSnapshot> files() const
    {
        std::map<std::string, FileSnapshot> entries;
        for (const char* n : kNames)
            entries[n] = FileSnapshot::of(dir + "/" + n);
        return entries;
    }
    // Needed between the cases of one test: a stamp left by the previous case would look like one
    // made by the current case.
    void resetTimes()
    {
        for (const char* n : kNames)
            setFileTimes(dir + "/" + n, kOldAccessNs, kOldModificationNs);
    }
    // The text has to match exactly, including the & of the mnemonic. Without a match the result
    // is null, which the caller must check before use.
    QAction* menuItem(const QString& text) const
    {
        for (QAction* a : HauptForm->FileMenu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }

    std::string dir;
    lists::FileListBox* list = nullptr;
};

TEST_F(SelectionMenuTest, CtrlClickOnAAndCThenAusgewaehlteDateiAendernStampsAAndCOnly)
{
    click(0);
    click(2, Qt::ControlModifier);
    ASSERT_EQ(selected(), (std::vector<std::string>{"a.txt", "c.txt"}));
    // Taken before the click and then changed for two names only, so the final comparison also
    // fails if b, d or e is touched.
    auto expected = files();
    for (const char* n : {"a.txt", "c.txt"})
        expected[n] = expected[n].modifiedAt(kStamped);

    HauptForm->BitBtn1->click();

    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(files(), expected);
}

TEST_F(SelectionMenuTest, MouseAndKeysSelectAsInAFileManager)
{
    using Step = std::function<void()>;
    // The step runs long after this call has returned, so row and modifiers are captured by value.
    const auto clickOn = [this](int row, Qt::KeyboardModifiers m = {}) { return Step([=, this] { click(row, m); }); };
    const auto key = [this](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        return Step([=, this] { QTest::keyClick(list, k, m); });
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> selected;
    };
    // Rows count from 0. In the Ctrl+click case rows 0, 2 and 4 are selected and the second click
    // on 2 removes it, leaving a.txt and e.txt.
    const Case cases[] = {
        {"a plain click selects one", {clickOn(1)}, {"b.txt"}},
        {"a plain click after several selects just that one",
         {clickOn(0), clickOn(2, Qt::ControlModifier), clickOn(3)}, {"d.txt"}},
        {"Ctrl+click adds, a second one takes away",
         {clickOn(0), clickOn(2, Qt::ControlModifier), clickOn(4, Qt::ControlModifier), clickOn(2, Qt::ControlModifier)},
         {"a.txt", "e.txt"}},
        {"Shift+click takes the range from the current one", {clickOn(1), clickOn(3, Qt::ShiftModifier)},
         {"b.txt", "c.txt", "d.txt"}},
        {"Shift+click upwards too", {clickOn(4), clickOn(2, Qt::ShiftModifier)}, {"c.txt", "d.txt", "e.txt"}},
        {"Shift+Down twice", {clickOn(0), key(Qt::Key_Down, Qt::ShiftModifier), key(Qt::Key_Down, Qt::ShiftModifier)},
         {"a.txt", "b.txt", "c.txt"}},
        {"Shift+Up", {clickOn(3), key(Qt::Key_Up, Qt::ShiftModifier)}, {"c.txt", "d.txt"}},
        {"Ctrl+A selects all", {clickOn(2), key(Qt::Key_A, Qt::ControlModifier)},
         {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}},
        {"a plain arrow after a range selects one again",
         {clickOn(0), clickOn(2, Qt::ShiftModifier), key(Qt::Key_Down)}, {"d.txt"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Clears the selection, so that a case cannot pass on what the one before it left.
        list->setItemIndex(-1);
        list->setFocus();
        for (const Step& s : k.steps)
            s();
        EXPECT_EQ(selected(), k.selected);
        // itemIndex() is the first selected row, not the current one: after a click on row 0 and
        // Shift+Down twice, the keyboard is on row 2 but 0 is expected.
        EXPECT_EQ(list->itemIndex(), list->selectedItemIndexes().empty() ? -1 : list->selectedItemIndexes().front());
    }
}

TEST_F(SelectionMenuTest, SeveralSelectedAreStampedInListOrderAsOneCommandThatCtrlZTakesBack)
{
    ::chmod((dir + "/b.txt").c_str(), 0444);
    ::chmod((dir + "/d.txt").c_str(), 0444);
    // Taken after the chmod calls, so the read-only modes belong to the expected state. The times
    // are still the old ones, which resetTimes() restores for each case.
    const auto before = files();
    const QString cannot = QStringLiteral("Kann Datei nicht ändern !\n");
    const QString readOnly = QStringLiteral("\nschreibgeschützt");
    using Answer = ui::MessageAnswer;
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        QStringList shown;
        std::vector<std::string> stamped;
    };
    // One answer is used up per message. With OK both refused files are reported and a, c and e
    // are stamped. With Cancel at b.txt only a.txt, which came before it, has its stamp, and d.txt
    // is never reported.
    const Case cases[] = {
        {"OK goes on", {Answer::Ok, Answer::Ok}, {cannot + "b.txt" + readOnly, cannot + "d.txt" + readOnly},
         {"a.txt", "c.txt", "e.txt"}},
        {"Abbrechen stamps none of the rest", {Answer::Cancel}, {cannot + "b.txt" + readOnly}, {"a.txt"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        resetTimes();
        messages.clear();
        messages.setAnswers(k.answers);
        // Selected from the end backwards: the stamps still go in list order.
        click(4);
        // The plain click on row 4 has dropped any earlier selection; the Ctrl+clicks add the
        // other four to it.
        for (int row : {3, 2, 1, 0})
            click(row, Qt::ControlModifier);
        auto expected = before;
        for (const std::string& n : k.stamped)
            expected[n] = expected[n].modifiedAt(kStamped);

        HauptForm->BitBtn1->click();

        EXPECT_EQ(messages.texts(), k.shown);
        // Both ways out must be on offer in each message, also in the last one.
        for (const auto& m : messages.messages())
            EXPECT_TRUE(m.offersCancel && m.offersSkipAll);
        EXPECT_EQ(files(), expected);

        // Cleared so that the next check sees only what the undo shows. It must stay silent about
        // b.txt and d.txt, which were refused and have nothing to take back.
        messages.clear();
        HauptForm->file1->setFocus();
        QTest::keyClick(HauptForm->file1, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(messages.texts(), QStringList{});
        // One Ctrl+Z restores all the files stamped by the command, including the a.txt stamped
        // before a cancel.
        EXPECT_EQ(files(), before);
    }
}

TEST_F(SelectionMenuTest, TheMenuOffersTheStampingCommandsThenTheTimeSourcesWithTheirMnemonics)
{
    QStringList shown;
    for (const QAction* a : HauptForm->FileMenu->actions())
        shown << (a->isSeparator() ? QStringLiteral("—") : a->text());
    EXPECT_EQ(shown, (QStringList{QStringLiteral("&Ausgewählte Dateien ändern"), QStringLiteral("A&lle Dateien ändern"),
                                  QStringLiteral("Alle Dateien einschließlich &Unterordner ändern…"),
                                  QStringLiteral("—"), QStringLiteral("&Zeit dieser Datei übernehmen"),
                                  QStringLiteral("Au&fnahmedatum verwenden"), QStringLiteral("Datum aus dem &Namen"),
                                  QStringLiteral("Um Zeitspanne &verschieben…"), QStringLiteral("Zeit&folge…"),
                                  QStringLiteral("—"), QStringLiteral("&Zeiten anzeigen")}));
    for (const QAction* a : HauptForm->FileMenu->actions())
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    // The times are a check item, off at start.
    EXPECT_TRUE(HauptForm->ShowTimesItem->isCheckable());
    EXPECT_FALSE(HauptForm->ShowTimesItem->isChecked());
}

TEST_F(SelectionMenuTest, ARightClickSelectsAnUnselectedNameAloneAndKeepsTheSelectionItFallsOn)
{
    struct Case {
        const char* what;
        std::vector<int> selectedBefore;
        int clicked;  // -1: below the last name
        Qt::KeyboardModifiers modifiers;
        std::vector<std::string> selectedAfter;
        // The row the menu was opened on, or -1 for empty space.
        int menuIndex;
    };
    // Ctrl does not add on a right click: with rows 0 and 2 selected, Ctrl and a right click on
    // row 4 leave e.txt alone selected.
    const Case cases[] = {
        {"unselected, nothing selected", {}, 1, {}, {"b.txt"}, 1},
        {"unselected, others selected", {0, 2}, 3, {}, {"d.txt"}, 3},
        {"unselected with Ctrl held", {0, 2}, 4, Qt::ControlModifier, {"e.txt"}, 4},
        {"on a selected name", {0, 2, 3}, 2, {}, {"a.txt", "c.txt", "d.txt"}, 2},
        // As in a file manager: empty space selects nothing; the menu still offers all files.
        {"on empty space", {1, 3}, -1, {}, {}, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The menu from the previous case must be closed, or the visibility check below would pass
        // without a new one opening.
        HauptForm->FileMenu->hide();
        list->setItemIndex(-1);
        for (int row : k.selectedBefore)
            click(row, Qt::ControlModifier);
        const QPoint at = k.clicked >= 0 ? centreOf(k.clicked) : centreOf(4) + QPoint(0, 40);
        // Guards the point 40 pixels below the last name: in a list too short for it, the click
        // would miss the viewport and test nothing.
        ASSERT_TRUE(list->viewport()->rect().contains(at));

        rightClick(at, k.modifiers);

        EXPECT_TRUE(HauptForm->FileMenu->isVisible());
        EXPECT_EQ(selected(), k.selectedAfter);
        EXPECT_EQ(list->contextMenuIndex(), k.menuIndex);
    }
    // The menu key opens it too, on the current name, and keeps the selection.
    HauptForm->FileMenu->hide();
    click(1);
    click(3, Qt::ControlModifier);
    menuKey();
    EXPECT_TRUE(HauptForm->FileMenu->isVisible());
    EXPECT_EQ(selected(), (std::vector<std::string>{"b.txt", "d.txt"}));
    // The Ctrl+click on row 3 came last and made it the current name, so the index is 3 although
    // row 1 is selected as well.
    EXPECT_EQ(list->contextMenuIndex(), 3);
}

TEST_F(SelectionMenuTest, TheFirstTwoItemsDoWhatTheButtonsDo)
{
    struct Case {
        const char* item;
        std::vector<int> selected;
        QStringList shown;
        std::vector<std::string> stamped;
    };
    // The selection decides only for the first item: with nothing selected it stamps nothing and
    // says so, while the second item stamps all five files although just row 2 is selected.
    const Case cases[] = {
        {"&Ausgewählte Dateien ändern", {1, 3}, {}, {"b.txt", "d.txt"}},
        {"&Ausgewählte Dateien ändern", {}, {QStringLiteral("Es ist keine Datei ausgewählt !")}, {}},
        {"A&lle Dateien ändern", {2}, {}, {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.item);
        resetTimes();
        messages.clear();
        list->setItemIndex(-1);
        for (int row : k.selected)
            click(row, Qt::ControlModifier);
        // Taken after resetTimes(), so each name not listed as stamped is expected to keep its old
        // times.
        auto expected = files();
        for (const std::string& n : k.stamped)
            expected[n] = expected[n].modifiedAt(kStamped);
        QAction* item = menuItem(QString::fromUtf8(k.item));
        ASSERT_NE(item, nullptr);

        // Runs the command directly, without opening the menu, and returns when it is done, so the
        // results can be compared at once.
        item->trigger();

        EXPECT_EQ(messages.texts(), k.shown);
        EXPECT_EQ(files(), expected);
    }
}
