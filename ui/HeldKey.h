#pragma once
// Tells a held key's repeats from new presses, so that a held key presses a button or answers a
// message once. Qt marks a repeat (isAutoRepeat) only when, as it reads the repeat's release,
// the press that follows is already queued, which a program busy with a command misses; X11
// gives a repeat's release and its press the same time stamp, so a press carrying the time of
// its key's last release is a repeat too.

#include <QKeyEvent>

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

}  // namespace ui
