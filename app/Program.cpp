#include "Program.h"

#include "CommandLine.h"
#include "Help.h"
#include "HauptPrg.h"
#include "InfoFenster.h"
#include "Pictures.h"
#include "SecondStart.h"
#include "platform/Display.h"
#include "platform/InstanceChannel.h"
#include "ui/Application.h"
#include "zeit/Zeit.h"

#include <QApplication>
#include <cstdio>
#include <ctime>
#include <string>

namespace app {

int runStempelix(int argc, char** argv)
{
    CommandLine commandLine(CommandLine::argumentsOf(argc, argv));
    switch (commandLine.action()) {
    case CommandLine::Action::PrintHelp:
        CommandLine::print(CommandLine::helpText());
        return 0;
    case CommandLine::Action::PrintVersion:
        CommandLine::print(CommandLine::versionText());
        return 0;
    case CommandLine::Action::Refuse:
        CommandLine::print(commandLine.refusal(), true);
        return 2;
    case CommandLine::Action::Start:
        break;
    }
#ifdef Q_OS_WIN
    // As Explorer does: the zone is Windows' own, whatever TZ a Unix-like shell (Git Bash, MSYS,
    // Cygwin) passed on, for showing as for stamping.
    qunsetenv("TZ");
    _tzset();
#endif
    // A start with names while this user's window runs hands them over and ends.
    SecondStart second;
    if (second.handOver(commandLine.names(), platform::InstanceChannel::nameForThisUser()))
        return 0;
    std::string why;
    if (!platform::displayAvailable(why)) {
        std::fprintf(stderr,
                     "Stempelix: %s\nStempelix ist ein Programm mit Fenstern und braucht eine grafische "
                     "Sitzung (X11 oder Wayland).\n",
                     why.c_str());
        return 1;
    }
    // Under Wine, Qt's GDI font engine leaves letters out ("nfo" for "Info"); Qt's FreeType engine
    // draws them. Windows itself keeps Qt's default engine; a platform the user chose stays.
    if (platform::runsUnderWine() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
    pictures::registerResources();
    // Qt sees the program's name only: the names given are the program's, never Qt's options.
    static int qtArgc = 1;
    // The desktop's menu entry and the window belong together by this name (Wayland's app id),
    // and by the window class on X11, which Qt takes from the application's name the first time
    // it makes a window: set before the application object exists, so that no window made while
    // it starts can take the name of the link the program was started through ("stempelix").
    QGuiApplication::setDesktopFileName(QStringLiteral("org.stempelix.Stempelix"));
    QCoreApplication::setApplicationName(QStringLiteral("Stempelix"));
    ui::Application application(qtArgc, argv);
    pictures::addInstalledIconPath(QCoreApplication::applicationDirPath());
    QApplication::setWindowIcon(pictures::programIcon());
    help::HelpViewer::install();
    commandLine.enterStartDirectory();
    application.createForm(HauptForm);
    application.createForm(Form1);
    application.createForm(AboutBox);
    commandLine.finishStartOnceShown(*HauptForm);
    if (auto channel = second.serving())
        new NamesFromLaterStarts(*HauptForm, std::move(channel));
    const int exitCode = application.run();
    help::HelpViewer::destroy();
    return exitCode;
}

}  // namespace app
