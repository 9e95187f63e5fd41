#pragma once
// The hourglass for as long as a long operation runs.

#include <QApplication>
#include <QWindow>

namespace ui {

// Shows the wait cursor for as long as it lives; the cursor shown before comes back afterwards,
// also when the work in between fails. Before any window is shown there is no cursor of ours
// to change, and loading the animated cursor would cost the start a frame's worth of time.
class WaitCursor {
public:
    WaitCursor() : shown_(anyWindowOnScreen())
    {
        if (shown_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (shown_)
            QApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    static bool anyWindowOnScreen()
    {
        for (const QWindow* window : QGuiApplication::topLevelWindows())
            if (window->isVisible())
                return true;
        return false;
    }

    bool shown_;
};

}  // namespace ui
