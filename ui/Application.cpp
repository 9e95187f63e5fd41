#include "Application.h"

#include "Fonts.h"
#include "ToolTipStyle.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui {

std::unique_ptr<QTranslator> installQtGermanTexts()
{
    auto translator = std::make_unique<QTranslator>();
    const QString name = QStringLiteral("qtbase_de");
    for (const QString& dir : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                               QCoreApplication::applicationDirPath() + QStringLiteral("/translations")}) {
        if (translator->load(name, dir)) {
            // Qt does not take ownership, so the caller must keep the returned pointer for as long
            // as the texts are needed.
            QCoreApplication::installTranslator(translator.get());
            return translator;
        }
    }
    return nullptr;
}

namespace {

std::string& helpFileText()
{
    static std::string file;
    return file;
}

Application::HelpViewer& helpViewer()
{
    static Application::HelpViewer viewer;
    return viewer;
}

QWidget* mainWindow = nullptr;

}  // namespace

// The last resort of the guard: an error that escaped every handler still ends in the exception
// event instead of travelling through Qt's frames.
class Application::GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        bool result = false;
        // If notify throws, the assignment is skipped and result stays false.
        guarded(receiver, [&] { result = QApplication::notify(receiver, event); });
        return result;
    }
};

void Application::setHelpFile(const std::string& file)
{
    helpFileText() = file;
}

const std::string& Application::HelpFile()
{
    return helpFileText();
}

void Application::setHelpViewer(HelpViewer viewer)
{
    helpViewer() = std::move(viewer);
}

bool Application::HelpCommand(int command, long data)
{
    if (helpFileText().empty() || !helpViewer())
        return false;
    return helpViewer()(mainWindow, helpFileText(), command, data);
}

Application::Application(int& argc, char** argv)
{
    if (!QApplication::instance())
        app_ = std::make_unique<GuardedApplication>(argc, argv);
    // Before the fonts: a change of style takes the widget fonts from the desktop again.
    useToolTipColours();
    qtTexts_ = installQtGermanTexts();
    registerFontSubstitutes();
    QApplication::setFont(designFont());
}

Application::~Application()
{
    mainWindow = nullptr;
    // Deletes the newest form first; app_, being a member, outlives this body, so the widgets go
    // before the QApplication it holds.
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
        delete *it;
    forms_.clear();
}

void Application::adopt(QWidget* form)
{
    // Only the main window ends the application when it closes.
    form->setAttribute(Qt::WA_QuitOnClose, forms_.empty());
    // The first form adopted becomes the parent window handed to the help viewer.
    if (forms_.empty())
        mainWindow = form;
    forms_.push_back(form);
}

int Application::run()
{
    if (QWidget* main = mainForm())
        main->show();
    QApplication::exec();
    mainWindow = nullptr;
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
        delete *it;
    // Emptying the list keeps the destructor from deleting the forms again.
    forms_.clear();
    return 0;
}

}  // namespace ui
