#include "MessageBox.h"

#include "Application.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>

namespace ui {

namespace {
MessageRecorder* activeRecorder = nullptr;
}

void showMessage(const QString& text)
{
    const QString caption = applicationTitle();
    if (activeRecorder) {
        activeRecorder->record(caption, text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = box.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        box.move(frame.topLeft());
    }
    box.exec();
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
    messages_.push_back({caption, text});
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const Message& m : messages_)
        out << m.text;
    return out;
}

}  // namespace ui
