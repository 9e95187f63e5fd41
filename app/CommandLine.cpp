#include "CommandLine.h"

#include "HauptPrg.h"
#include "NamedFiles.h"
#include "platform/FileSystem.h"
#include "lists/FileListBox.h"
#include "ui/MessageBox.h"
#ifdef STEMPELIX_HAVE_CAPTURE_DATE
#include "photo/CaptureDate.h"
#endif

#include <QEvent>
#include <QTimer>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#include <shellapi.h>
#endif

namespace app {

CommandLine::CommandLine(std::vector<std::string> arguments)
{
    std::vector<std::string> names;
    bool options = true;
    for (std::string& a : arguments) {
        if (options && a == "--") {
            options = false;
            continue;
        }
        if (options && a.size() > 1 && a[0] == '-') {
            if (a == "--help" || a == "-h") {
                action_ = Action::PrintHelp;
                return;
            }
            if (a == "--version") {
                action_ = Action::PrintVersion;
                return;
            }
            action_ = Action::Refuse;
            refusal_ = QStringLiteral("Stempelix: unbekannte Option %1\n„Stempelix --help“ zeigt die Aufrufe.\n")
                           .arg(quotedName(a));
            return;
        }
        names.push_back(std::move(a));
    }
    names_ = names;
    NamedFiles named = resolveNamedFiles(names);
    if (!named.problem.isEmpty()) {
        refuseStart(named.problem);
        return;
    }
    directory_ = std::move(named.directory);
    files_ = std::move(named.files);
}

void CommandLine::refuseStart(const QString& why)
{
    problem_ = why + QStringLiteral("\nStempelix startet im aktuellen Ordner.");
    directory_ = {};
    files_.clear();
}

void CommandLine::enterStartDirectory()
{
    if (directory_.empty())
        return;
    auto& fs = platform::FileSystem::instance();
    const platform::PathForm pathForm = fs.toPathForm(directory_);
    if (pathForm.empty()) {
        refuseStart(QStringLiteral("Der Ordner %1 liegt auf keinem Laufwerk.").arg(quotedName(directory_.bytes())));
        return;
    }
    if (fs.setCurrentDirectory(pathForm) != 0)
        refuseStart(QStringLiteral("Der Ordner %1 kann nicht geöffnet werden.").arg(quotedName(directory_.bytes())));
}

void CommandLine::finishStart(THauptForm& form) const
{
    if (!problem_.isEmpty()) {
        ui::showMessage(problem_);
        return;
    }
    if (!files_.empty())
        form.SelectNamedFiles(files_);
}

namespace {

// Calls a function once, after the first paint of the widget it watches, then goes.
class AfterFirstPaint : public QObject {
public:
    // The watched widget is the parent, so a widget that is never painted takes this object with
    // it when it is destroyed.
    AfterFirstPaint(QWidget* watched, std::function<void()> then) : QObject(watched), then_(std::move(then))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && then_) {
            // The function moves into the timer and leaves then_ empty, so it runs once and
            // outlives this object. With the widget as context, the call is dropped if the widget
            // is destroyed first.
            watched->removeEventFilter(this);
            // After this paint is done, not inside it.
            QTimer::singleShot(0, watched, std::exchange(then_, nullptr));
            // Not a plain delete, because this object's own eventFilter is still running.
            deleteLater();
        }
        // The event is passed on, so the widget still paints normally.
        return false;
    }

private:
    std::function<void()> then_;
};

}  // namespace

void CommandLine::finishStartOnceShown(THauptForm& form) const
{
    if (problem_.isEmpty() && files_.empty())
        return;
    new AfterFirstPaint(&form, [this, &form] { finishStart(form); });
}

QString CommandLine::helpText()
{
    return QStringLiteral(
        "Aufruf: Stempelix [ORDNER | DATEI...]\n"
        "Setzt Datum und Uhrzeit der letzten Änderung von Dateien; ein Programm mit Fenstern.\n"
        "\n"
        "  (ohne Argumente)  startet im aktuellen Ordner\n"
        "  ORDNER            startet in diesem Ordner\n"
        "  DATEI...          startet im Ordner der Dateien (alle aus einem Ordner)\n"
        "                    und wählt sie in der Dateiliste aus\n"
        "  -h, --help        zeigt diese Hilfe und endet\n"
        "      --version     zeigt die Version und endet\n"
        "  --                was folgt, sind Namen, auch wenn sie mit - beginnen\n"
        "\n"
        "Ein Name, den es nicht gibt, oder Dateien aus mehreren Ordnern werden in einer\n"
        "Meldung genannt; Stempelix startet dann im aktuellen Ordner.\n");
}

QString CommandLine::versionText()
{
    QString text = QStringLiteral(
        "Stempelix Version 1.5\n"
        "© 2026 Stempelix-Entwickler\n"
        "Lizenz: GNU General Public License, Version 3 oder neuer.\n"
        "Dies ist freie Software: Sie dürfen sie ändern und weitergeben. Es gibt keine Garantie.\n");
#ifdef STEMPELIX_HAVE_CAPTURE_DATE
    text += QStringLiteral("Aufnahmedaten gelesen mit %1.\n").arg(QString::fromStdString(photo::metadataLibrary()));
#endif
    return text;
}

std::vector<std::string> CommandLine::argumentsOf(int argc, char** argv)
{
    std::vector<std::string> arguments;
#ifdef Q_OS_WIN
    // argv holds the ANSI code page's bytes; the wide command line holds every name.
    (void)argc;
    (void)argv;
    int count = 0;
    // If the split fails, the list stays empty and the program starts as if without arguments.
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            arguments.push_back(QString::fromWCharArray(wide[i]).toStdString());
        // The array and its strings are one block, released by a single LocalFree.
        LocalFree(wide);
    }
#else
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
#endif
    return arguments;
}

QString CommandLine::plainLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        if (!line.startsWith(QStringLiteral("  "))) {
            lines << line;
            continue;
        }
        // "  TERM    description" becomes "TERM: description"; a line that only goes on with the
        // description above joins it.
        const QString trimmed = line.trimmed();
        const qsizetype gap = trimmed.indexOf(QStringLiteral("  "));
        const bool continuation = line.startsWith(QString(8, u' '));
        if (continuation && !lines.isEmpty())
            lines.back() += u' ' + trimmed;
        else if (gap > 0)
            lines << trimmed.left(gap) + QStringLiteral(": ") + trimmed.mid(gap).trimmed();
        else
            lines << trimmed;
    }
    return lines.join(u'\n');
}

void CommandLine::print(const QString& text, bool error)
{
#ifdef Q_OS_WIN
    // A window program has no console: output redirected to a file or pipe is written there,
    // else to the console it was started from, else shown in a message box.
    const DWORD which = error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    HANDLE out = GetStdHandle(which);
    const DWORD type = out && out != INVALID_HANDLE_VALUE ? GetFileType(out) : FILE_TYPE_UNKNOWN;
    DWORD mode = 0;
    if (type == FILE_TYPE_CHAR && GetConsoleMode(out, &mode)) {
        const std::wstring wide = text.toStdWString();
        DWORD written = 0;
        WriteConsoleW(out, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    // A file, a pipe, or a terminal that is no Windows console (Wine's from a Unix shell).
    if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR) {
        const QByteArray bytes = text.toUtf8();
        DWORD written = 0;
        WriteFile(out, bytes.constData(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        return;
    }
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        HANDLE console = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (console != INVALID_HANDLE_VALUE) {
            const std::wstring wide = QString(QStringLiteral("\n") + text).toStdWString();
            DWORD written = 0;
            WriteConsoleW(console, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr);
            CloseHandle(console);
            FreeConsole();
            return;
        }
        FreeConsole();
    }
    // A message box's proportional font cannot keep columns: each option on a line of its own.
    const std::wstring wide = plainLines(text).toStdWString();
    MessageBoxW(nullptr, wide.c_str(), L"Stempelix", error ? MB_ICONERROR | MB_OK : MB_OK);
#else
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), error ? stderr : stdout);
    std::fflush(error ? stderr : stdout);
#endif
}

}  // namespace app
