#include "MessageBox.h"

#include "Application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>

namespace ui {

namespace {
MessageRecorder* activeRecorder = nullptr;

// Shows the plain box modally, centred on the screen, and gives the button that closed it. The
// pointer is an arrow over it, also in the middle of an operation that shows the hourglass.
QMessageBox::StandardButton execPlainBox(const QString& caption, const QString& text,
                                         QMessageBox::StandardButtons buttons)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, buttons);
    box.setWindowModality(Qt::ApplicationModal);
    if (QAbstractButton* ok = box.button(QMessageBox::Ok))
        ok->setText(QStringLiteral("OK"));
    if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) {
        cancel->setText(QStringLiteral("Abbrechen"));
        box.setEscapeButton(QMessageBox::Cancel);
    }
    box.setDefaultButton(QMessageBox::Ok);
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
    return clicked ? box.standardButton(clicked) : QMessageBox::Cancel;
}

}  // namespace

void showMessage(const QString& text)
{
    const QString caption = applicationTitle();
    if (activeRecorder) {
        activeRecorder->record(caption, text);
        return;
    }
    execPlainBox(caption, text, QMessageBox::Ok);
}

MessageAnswer showMessageOkCancel(const QString& text)
{
    const QString caption = applicationTitle();
    if (activeRecorder)
        return activeRecorder->recordOkCancel(caption, text);
    return execPlainBox(caption, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok ? MessageAnswer::Ok
                                                                                                   : MessageAnswer::Cancel;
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
    messages_.push_back({caption, text, false});
}

MessageAnswer MessageRecorder::recordOkCancel(const QString& caption, const QString& text)
{
    messages_.push_back({caption, text, true});
    if (answers_.empty())
        return MessageAnswer::Ok;
    const MessageAnswer answer = answers_.front();
    answers_.erase(answers_.begin());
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
