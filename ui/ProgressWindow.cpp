#include "ProgressWindow.h"

#include "ApplicationTitle.h"
#include "HeldKey.h"

#include <QApplication>
#include <QProgressBar>
#include <QProgressDialog>

namespace ui {

ProgressWindow::ProgressWindow(QWidget* owner, int total, std::function<QString(int, int)> label)
    : owner_(owner), total_(total), label_(std::move(label))
{
    clock_.start();
}

ProgressWindow::~ProgressWindow()
{
    // Only show() sets the override cursor, so without a dialog there is none to take back.
    if (dialog_)
        QApplication::restoreOverrideCursor();
}

bool ProgressWindow::advance(int done)
{
    const qint64 now = clock_.elapsed();
    work_ += now - lastAdvance_;
    lastAdvance_ = now;
    if (!dialog_) {
        // Projects the whole run from the average so far: 250 ms for 10 of 50 files gives 1250 ms
        // and shows the window, 10 of 30 gives 750 and does not. Testing done > 0 first avoids a
        // division by zero.
        const bool onCourse = work_ >= kFirstLookMs && done > 0 && work_ * total_ / done >= kLongRunMs;
        if (work_ < kLongRunMs && !onCourse)
            return true;
        show(done);
    } else if (now - lastUpdate_ >= kUpdateMs) {
        lastUpdate_ = now;
        dialog_->setLabelText(label_(done, total_));
        dialog_->setValue(done);
        QApplication::processEvents();  // repaints; input only reaches the modal window
    }
    return !dialog_->wasCanceled();
}

void ProgressWindow::waitedForUser()
{
    lastAdvance_ = clock_.elapsed();
}

bool ProgressWindow::wasCancelled() const
{
    return dialog_ && dialog_->wasCanceled();
}

void ProgressWindow::show(int done)
{
    dialog_ = std::make_unique<QProgressDialog>(label_(done, total_), QStringLiteral("Abbrechen"), 0, total_, owner_);
    // A key held down since the command began does not press "Abbrechen".
    ignoreHeldKeys(dialog_.get());
    dialog_->setWindowTitle(applicationTitle());
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(0);
    dialog_->setMinimumWidth(320);
    dialog_->setAccessibleName(QStringLiteral("Fortschritt"));
    if (auto* bar = dialog_->findChild<QProgressBar*>())
        bar->setAccessibleName(QStringLiteral("Fortschritt"));
    // The pointer says "busy, but you may click": Abbrechen answers.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    dialog_->setValue(done);
    dialog_->show();
    QApplication::processEvents();
    lastUpdate_ = clock_.elapsed();
}

}  // namespace ui
