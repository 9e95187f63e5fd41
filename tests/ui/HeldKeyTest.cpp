// A held key presses or answers once: its repeats, marked by Qt or told by X11's time stamps,
// press nothing in a dialog that ignores held keys.
#include "ui/HeldKey.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(HeldKey, ADialogsButtonIsPressedOnceByAHeldEnterOrSpace)
{
    struct Case {
        const char* what;
        Qt::Key key;
        bool marked;
    };
    const Case cases[] = {{"Enter, marked", Qt::Key_Return, true},
                          {"Enter, told by time stamps", Qt::Key_Return, false},
                          {"Space, told by time stamps", Qt::Key_Space, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QDialog dialog;
        auto* button = new QPushButton(QStringLiteral("Abbrechen"), &dialog);
        button->setAutoDefault(true);
        ui::ignoreHeldKeys(&dialog);
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        quint64 time = 5000;
        const auto send = [&](QEvent::Type type, bool repeat) {
            QKeyEvent event(type, k.key, Qt::NoModifier, QString(), repeat && k.marked);
            event.setTimestamp(time);
            QApplication::sendEvent(button, &event);
        };
        // The key was already down when the dialog came: only its repeats reach it, then the release.
        for (int i = 0; i < 8; ++i) {
            time += 40;
            send(QEvent::KeyRelease, true);
            send(QEvent::KeyPress, true);
        }
        EXPECT_EQ(clicks, 0);
        // A new press after the release answers.
        time += 300;
        send(QEvent::KeyRelease, false);
        time += 300;
        send(QEvent::KeyPress, false);
        time += 80;
        send(QEvent::KeyRelease, false);
        EXPECT_EQ(clicks, 1);
    }
}
