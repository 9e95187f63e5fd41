#pragma once
// The application object: creates the forms in order (the first is the main window), runs the
// message loop until the main window closes, and then destroys the forms.

#include "EventGuard.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QApplication;

namespace ui {

// The application title: the program file's name without directory and without everything from
// its first dot on, the first letter unchanged and every later one in lower case.
QString applicationTitleFromPath(const QString& programFile);
// The title of the running program.
QString applicationTitle();

class Application {
public:
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Creates a form into its reference, runs its creation handler FormCreate (if it has one)
    // inside the guard, and keeps it until the application ends. The first form is the main window.
    template <class Form>
    void createForm(Form*& reference)
    {
        reference = nullptr;
        auto form = std::make_unique<Form>();
        reference = form.get();
        adopt(form.get());
        form.release();
        if constexpr (requires(Form& f) { f.FormCreate(nullptr); })
            guarded(reference, [reference] { reference->FormCreate(reference); });
    }

    QWidget* mainForm() const { return forms_.empty() ? nullptr : forms_.front(); }
    // Shows the main window and handles messages until it closes; the forms are then destroyed.
    // The result is the process's exit code, 0.
    int run();

private:
    void adopt(QWidget* form);

    std::unique_ptr<QApplication> app_;
    std::vector<QWidget*> forms_;  // owned; destroyed in reverse order of creation
};

}  // namespace ui
