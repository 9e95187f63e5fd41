#pragma once
// Tells a held key's repeats from new presses, so that a held key presses a button or answers a
// message once. Qt marks a repeat (isAutoRepeat) only when, as it reads the repeat's release,
// the press that follows is already queued, which a program busy with a command misses; X11
// gives a repeat's release and its press the same time stamp, so a press carrying the time of
// its key's last release is a repeat too.

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

namespace ui {

class HeldKey {
public:
    // Called with every key press and release the widget gets; true for a repeat.
    bool isRepeat(const QKeyEvent& event)
    {
        if (event.type() == QEvent::KeyRelease) {
            releasedKey_ = event.key();
            releasedAt_ = event.timestamp();
            return event.isAutoRepeat();
        }
        return event.isAutoRepeat() ||
               (event.timestamp() != 0 && event.key() == releasedKey_ && event.timestamp() == releasedAt_);
    }

private:
    int releasedKey_ = 0;
    quint64 releasedAt_ = 0;
};

// Drops the repeats of Enter, Return and Space on its way to a dialog and its buttons, so a key
// held down since before the dialog came (on a command button, say) answers nothing in it.
class HeldKeyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool answers = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
            if (held_.isRepeat(*key) && answers)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    HeldKey held_;
};

// Puts a HeldKeyFilter, owned by `dialog`, on it and on the buttons it has now.
inline void ignoreHeldKeys(QWidget* dialog)
{
    auto* filter = new HeldKeyFilter(dialog);
    dialog->installEventFilter(filter);
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        button->installEventFilter(filter);
}

}  // namespace ui
