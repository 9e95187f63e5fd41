#include "Application.h"

#include "Fonts.h"

#include <QApplication>
#include <QFileInfo>

namespace ui {

QString applicationTitleFromPath(const QString& programFile)
{
    QString name = programFile;
    const qsizetype cut = std::max({name.lastIndexOf('/'), name.lastIndexOf('\\'), name.lastIndexOf(':')});
    name = name.mid(cut + 1);
    const qsizetype dot = name.indexOf('.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString applicationTitle()
{
    const QString file = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    return file.isEmpty() ? QStringLiteral("Stempelix") : applicationTitleFromPath(file);
}

Application::Application(int& argc, char** argv)
{
    if (!QApplication::instance())
        app_ = std::make_unique<QApplication>(argc, argv);
    registerFontSubstitutes();
    QApplication::setFont(designFont());
}

Application::~Application()
{
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
        delete *it;
    forms_.clear();
}

void Application::adopt(QWidget* form)
{
    // Only the main window ends the application when it closes.
    form->setAttribute(Qt::WA_QuitOnClose, forms_.empty());
    forms_.push_back(form);
}

int Application::run()
{
    if (QWidget* main = mainForm())
        main->show();
    QApplication::exec();
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
        delete *it;
    forms_.clear();
    return 0;
}

}  // namespace ui
