#pragma once
// The progress of a long run over many files: a window with the count and "Abbrechen" that comes
// up only once the work runs over about a second, modal for the whole application, so that no
// click or key reaches the main window meanwhile while it still repaints.

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace ui {

class ProgressWindow {
public:
    // `label` gives the window's text for `done` of `total` files.
    ProgressWindow(QWidget* owner, int total, std::function<QString(int done, int total)> label);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    // Called before each file, with the number of files done so far: shows the window once the
    // work runs long, keeps it current and handles the waiting events now and then. False once
    // "Abbrechen" was pressed: the run stops before the next file.
    bool advance(int done);
    // The time since the last advance went to waiting for the user (a message box): it is not work.
    void waitedForUser();

    bool isShown() const { return dialog_ != nullptr; }
    bool wasCancelled() const;

    // Work that runs, or is on course to run, longer than this shows the window.
    static constexpr qint64 kLongRunMs = 1000;
    // The projection starts after this much work; the window is then kept current this often.
    static constexpr qint64 kFirstLookMs = 250;
    static constexpr qint64 kUpdateMs = 40;

private:
    void show(int done);

    QWidget* owner_;
    int total_;
    std::function<QString(int, int)> label_;
    QElapsedTimer clock_;
    qint64 work_ = 0;        // milliseconds of work so far
    qint64 lastAdvance_ = 0;
    qint64 lastUpdate_ = 0;
    std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace ui
