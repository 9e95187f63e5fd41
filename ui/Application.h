#pragma once
// The application object: creates the forms in order (the first is the main window), runs the
// message loop until the main window closes, and then destroys the forms. Qt's own texts
// (standard buttons, context menus) are German, whatever the system's language.

#include "ApplicationTitle.h"
#include "EventGuard.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QApplication;
class QTranslator;

namespace ui {

// Loads Qt's German translations (qtbase_de) from Qt's translations directory, else from
// "translations" beside the program, and installs them. Null when neither holds them.
std::unique_ptr<QTranslator> installQtGermanTexts();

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

    // The help file named to the help viewer; set before every help request.
    static void setHelpFile(const std::string& file);
    static const std::string& HelpFile();
    // Asks the help viewer to show the help file (HELP_CONTENTS is 3); false when there is no
    // help file or no viewer. The viewer reports a file it cannot show itself.
    static bool HelpCommand(int command, long data);
    // The program's help viewer: owner window, help file, command and data.
    using HelpViewer = std::function<bool(QWidget* owner, const std::string& file, int command, long data)>;
    static void setHelpViewer(HelpViewer viewer);
    // Shows the main window and handles messages until it closes; the forms are then destroyed.
    // The result is the process's exit code, 0.
    int run();

private:
    void adopt(QWidget* form);

    class GuardedApplication;
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<QTranslator> qtTexts_;
    std::vector<QWidget*> forms_;  // owned; destroyed in reverse order of creation
};

}  // namespace ui
