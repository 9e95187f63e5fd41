/*
 * These tests pin down how the program names itself, how errors in event handlers are reported,
 * and how message boxes and the application object behave. A real message box blocks its caller,
 * so the checks on it are queued with a zero timer first and run inside the box's own event loop,
 * ending with the action that closes it. Where only the message matters, a MessageRecorder
 * collects it instead. The exception event is shared by the whole process, so a test that sets its
 * own handler puts the previous one back.
 */
#include "ui/Application.h"
#include "ui/EventGuard.h"
#include "ui/Exceptions.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

TEST(ApplicationTitle, IsTheProgramNameCapitalisedUpToItsFirstDot)
{
    struct Case {
        const char* file;
        const char* title;
    };
    // The directory goes first, then everything from the first dot, so "A:\ABC.DEF.EXE" becomes
    // "ABC" and then "Abc". A drive colon ends the directory part too, as "C:MYPROG.EXE" shows.
    // The first letter stays as it is: "/opt/stempelix" keeps its small s.
    for (const Case& k : {Case{"C:\\TOOLS\\MYPROG.EXE", "Myprog"}, Case{"/usr/local/bin/Stempelix", "Stempelix"},
                          Case{"/opt/stempelix", "stempelix"}, Case{"A:\\ABC.DEF.EXE", "Abc"},
                          Case{"C:MYPROG.EXE", "Myprog"}, Case{"x", "x"}})
        EXPECT_EQ(ui::applicationTitleFromPath(QString::fromLatin1(k.file)), QString::fromLatin1(k.title)) << k.file;
}

TEST(EventGuard, ErrorInAHandlerEndsInTheExceptionEventOnceAndTheProgramGoesOn)
{
    std::vector<std::pair<QObject*, std::string>> seen;
    // The handler refers to the local vector, so it must be taken out again before the test ends.
    // The setter returns the handler it replaces, which is put back after the two clicks.
    const ui::ExceptionEvent previous = ui::setExceptionEvent(
        [&](QObject* sender, const std::exception& e) { seen.emplace_back(sender, e.what()); });

    QPushButton button;
    int after = 0;
    // The throwing handler is connected before the counting one. The counter can therefore only
    // advance if the exception is caught inside the guarded handler and does not leave the
    // signal's emission.
    ui::connectGuarded(&button, &QPushButton::clicked, &button, [] { throw ui::EConvertError("kaputt"); });
    QObject::connect(&button, &QPushButton::clicked, &button, [&] { ++after; });
    button.click();
    button.click();
    ui::setExceptionEvent(previous);

    // Two clicks give two reports, one for each click, and each names the button that was passed
    // as sender.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, &button);
    EXPECT_EQ(seen[0].second, "kaputt");
    EXPECT_EQ(after, 2);  // the other handlers of the signal still ran
}

TEST(EventGuard, DefaultEventShowsTheErrorTextInThePlainMessageBox)
{
    // An empty function selects the default event, which ends in a message the recorder can see.
    ui::setExceptionEvent({});
    ui::MessageRecorder recorder;
    ui::guarded(nullptr, [] { throw ui::EInOutError(2); });
    // An int is not a std::exception and has no text of its own, but it must still produce a
    // message. That is why two are expected, while only the first one's text is checked.
    ui::guarded(nullptr, [] { throw 42; });
    ASSERT_EQ(recorder.messages().size(), 2u);
    EXPECT_EQ(recorder.messages()[0].text, QStringLiteral("E/A-Fehler 2"));
    EXPECT_EQ(recorder.messages()[0].caption, ui::applicationTitle());
}

TEST(MessageBox, RealBoxHasTheTitleNoIconAndOneOkButton)
{
    // Set inside the timer's function and checked after the box has closed, so the test cannot
    // pass when the function was not run or stopped early at a failed assertion.
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), ui::applicationTitle());
        EXPECT_EQ(box->text(), QStringLiteral("Es ist keine Datei ausgewählt !"));
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        ASSERT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->buttons().front()->text(), QStringLiteral("OK"));
        EXPECT_TRUE(box->isModal());
        checked = true;
        // This comes last because the click ends the box's event loop and lets showMessage return.
        box->buttons().front()->click();
    });
    ui::showMessage(QStringLiteral("Es ist keine Datei ausgewählt !"));
    EXPECT_TRUE(checked);
}

TEST(MessageBox, RealBoxWithAlleUeberspringenOffersThreeButtonsInOrderAndEscOrTheCloseBoxCancels)
{
    using Answer = ui::MessageAnswer;
    struct Case {
        const char* what;
        std::function<void(QMessageBox&)> dismiss;
        Answer answer;
    };
    // The indices follow the order of captions checked below: 0 is OK, 1 is "Alle überspringen", 2
    // is "Abbrechen". Esc and the close box must give the same answer as the third button, and
    // Enter the same as the first.
    const Case cases[] = {
        {"OK", [](QMessageBox& b) { b.buttons().at(0)->click(); }, Answer::Ok},
        {"Alle überspringen", [](QMessageBox& b) { b.buttons().at(1)->click(); }, Answer::SkipAll},
        {"Abbrechen", [](QMessageBox& b) { b.buttons().at(2)->click(); }, Answer::Cancel},
        {"Esc", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, Answer::Cancel},
        {"close box", [](QMessageBox& b) { b.close(); }, Answer::Cancel},
        {"Enter", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); }, Answer::Ok},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        bool checked = false;
        // Capturing the loop's variables by reference works because the call below returns only
        // after the box was dismissed, still within the same turn of the loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), ui::applicationTitle());
            EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
            QStringList captions;
            for (QAbstractButton* button : box->buttons())
                captions << button->text();
            EXPECT_EQ(captions, (QStringList{QStringLiteral("OK"), QStringLiteral("Alle überspringen"),
                                             QStringLiteral("Abbrechen")}));
            // "Alle überspringen" between the two others, whichever end the desktop gives "OK".
            ASSERT_EQ(box->buttons().size(), 3);
            const int ok = box->buttons().at(0)->x(), skip = box->buttons().at(1)->x(),
                      cancel = box->buttons().at(2)->x();
            EXPECT_TRUE((ok < skip && skip < cancel) || (cancel < skip && skip < ok));
            checked = true;
            k.dismiss(*box);
        });
        EXPECT_EQ(ui::showMessageOkSkipAllCancel(QStringLiteral("Kann Datei nicht ändern !\nb\nschreibgeschützt")),
                  k.answer);
        EXPECT_TRUE(checked);
    }
}

namespace {

// Both forms draw their number from this one static counter, so the numbers show the order in
// which the creation handlers ran. It is not set back, so the expected 1 and 2 hold for the first
// run in a process.
struct FirstForm : QWidget {
    static inline int created = 0;
    int order = 0;
    void FormCreate(QObject*) { order = ++created; }
};
struct SecondForm : QWidget {
    int order = 0;
    // The number is taken before the throw, so the order is known even though the handler fails.
    void FormCreate(QObject*) { order = ++FirstForm::created; throw ui::Exception("im FormCreate"); }
};

}  // namespace

TEST(Application, CreatesFormsInOrderRunsUntilTheMainWindowClosesAndReturnsZero)
{
    // The argument storage is declared before the application object and so outlives it. The array
    // ends in a null pointer, as argv does in main.
    int argc = 1;
    char name[] = "Stempelix";
    char* argv[] = {name, nullptr};
    ui::Application app(argc, argv);
    ui::MessageRecorder recorder;
    FirstForm* first = nullptr;
    SecondForm* second = nullptr;
    app.createForm(first);
    app.createForm(second);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->order, 1);
    EXPECT_EQ(second->order, 2);
    EXPECT_EQ(recorder.messages().size(), 1u);  // the creation handler's error, reported, creation went on
    EXPECT_EQ(app.mainForm(), first);

    // QPointer turns null when its object is deleted. The raw pointers cannot tell that and must
    // not be followed once run() has returned.
    QPointer<QWidget> firstAlive(first), secondAlive(second);
    bool secondHidden = false;
    // Runs once the event loop has started. Only the main form is visible by then, and closing it
    // is what makes run() return.
    QTimer::singleShot(0, [&] {
        secondHidden = !second->isVisible();
        EXPECT_TRUE(first->isVisible());
        first->close();
    });
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(secondHidden);
    EXPECT_TRUE(firstAlive.isNull());
    EXPECT_TRUE(secondAlive.isNull());
}

// The help window's context menu and Qt's standard buttons speak German, whatever the system's
// language, for as long as the application object lives.
TEST(Application, QtsOwnTextsAreGerman)
{
    // Looks the texts up anew at each call, so the same function shows the state before, during
    // and after the application object's life.
    const auto texts = [] {
        return std::pair{QCoreApplication::translate("QWidgetTextControl", "&Copy"),
                         QCoreApplication::translate("QPlatformTheme", "Cancel")};
    };
    EXPECT_EQ(texts().first, QStringLiteral("&Copy"));
    {
        // The inner block ends the application object's life early. The lookup after it must give
        // the English source text again, which shows that no translation stays installed.
        int argc = 1;
        char name[] = "Stempelix";
        char* argv[] = {name, nullptr};
        ui::Application app(argc, argv);
        EXPECT_EQ(texts().first, QStringLiteral("&Kopieren"));
        EXPECT_EQ(texts().second, QStringLiteral("Abbrechen"));
    }
    EXPECT_EQ(texts().first, QStringLiteral("&Copy"));
}
