#include "MessageBox.h"

#include "ApplicationTitle.h"
#include "HeldKey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

namespace ui {

namespace {
MessageRecorder* activeRecorder = nullptr;

// Shows the plain box modally, centred on the screen, and gives the button that closed it. The
// pointer is an arrow over it, also in the middle of an operation that shows the hourglass.
// "Alle überspringen" stands between "OK" and "Abbrechen"; which end "OK" takes is the desktop's
// convention (right under GNOME's).
MessageAnswer execPlainBox(const QString& caption, const QString& text, bool offerSkipAll, bool offerCancel,
                           const QString& accept = QStringLiteral("OK"), const QString& checkBox = {},
                           bool* checked = nullptr)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::NoButton);
    if (checked) {
        auto* check = new QCheckBox(checkBox, &box);
        check->setChecked(*checked);
        box.setCheckBox(check);
        QObject::connect(check, &QCheckBox::toggled, [checked](bool on) { *checked = on; });
    }
    box.setWindowModality(Qt::ApplicationModal);
    // One role for all, so that the desktop's button order keeps them in a row as added (or
    // reverses the row) and never splits them by role.
    QPushButton* ok = box.addButton(accept, QMessageBox::AcceptRole);
    QPushButton* skipAll = offerSkipAll ? box.addButton(QStringLiteral("Alle überspringen"), QMessageBox::AcceptRole) : nullptr;
    QPushButton* cancel = offerCancel ? box.addButton(QStringLiteral("Abbrechen"), QMessageBox::AcceptRole) : nullptr;
    // A key held down since before the box came answers nothing.
    ignoreHeldKeys(&box);
    box.setEscapeButton(cancel ? cancel : ok);
    box.setDefaultButton(ok);
    box.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = box.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        box.move(frame.topLeft());
    }
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    QApplication::restoreOverrideCursor();
    // The close box of a box with "Abbrechen" counts as "Abbrechen".
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == ok)
        return MessageAnswer::Ok;
    if (clicked && clicked == skipAll)
        return MessageAnswer::SkipAll;
    return MessageAnswer::Cancel;
}

}  // namespace

void showMessage(const QString& text)
{
    const QString caption = applicationTitle();
    if (activeRecorder) {
        activeRecorder->record(caption, text);
        return;
    }
    execPlainBox(caption, text, false, false);
}

MessageAnswer showMessageOkCancel(const QString& text)
{
    const QString caption = applicationTitle();
    if (activeRecorder)
        return activeRecorder->recordOkCancel(caption, text);
    return execPlainBox(caption, text, false, true);
}

MessageAnswer showMessageOkSkipAllCancel(const QString& text)
{
    const QString caption = applicationTitle();
    if (activeRecorder)
        return activeRecorder->recordOkCancel(caption, text, true);
    return execPlainBox(caption, text, true, true);
}

MessageAnswer askAcceptOrCancel(const QString& text, const QString& accept)
{
    const QString caption = applicationTitle();
    if (activeRecorder)
        return activeRecorder->recordOkCancel(caption, text, false, accept);
    return execPlainBox(caption, text, false, true, accept);
}

MessageAnswer askAcceptOrCancel(const QString& text, const QString& accept, const QString& checkBox, bool& checked)
{
    const QString caption = applicationTitle();
    if (activeRecorder)
        return activeRecorder->recordWithCheckBox(caption, text, accept, checkBox, checked);
    bool state = checked;
    const MessageAnswer answer = execPlainBox(caption, text, false, true, accept, checkBox, &state);
    checked = state;
    return answer;
}

MessageRecorder::MessageRecorder() : previous_(activeRecorder)
{
    activeRecorder = this;
}

MessageRecorder::~MessageRecorder()
{
    activeRecorder = previous_;
}

void MessageRecorder::record(const QString& caption, const QString& text)
{
    messages_.push_back({caption, text, false, false, QStringLiteral("OK"), {}});
}

MessageAnswer MessageRecorder::recordOkCancel(const QString& caption, const QString& text, bool offersSkipAll,
                                              const QString& accept)
{
    messages_.push_back({caption, text, true, offersSkipAll, accept, {}});
    if (answers_.empty())
        return MessageAnswer::Ok;
    const MessageAnswer answer = answers_.front();
    answers_.erase(answers_.begin());
    return answer;
}

MessageAnswer MessageRecorder::recordWithCheckBox(const QString& caption, const QString& text, const QString& accept,
                                                  const QString& checkBox, bool& checked)
{
    const MessageAnswer answer = recordOkCancel(caption, text, false, accept);
    messages_.back().checkBox = checkBox;
    if (!checks_.empty()) {
        checked = checks_.front();
        checks_.erase(checks_.begin());
    }
    return answer;
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const Message& m : messages_)
        out << m.text;
    return out;
}

}  // namespace ui
