#pragma once
// The hourglass for as long as a long operation runs.

#include <QApplication>

namespace ui {

// Shows the wait cursor for as long as it lives; the cursor shown before comes back afterwards,
// also when the work in between fails.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace ui
