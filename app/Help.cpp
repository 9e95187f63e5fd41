#include "Help.h"

#include "InstallLayout.h"
#include "Pictures.h"
#include "ui/Application.h"
#include "ui/Fonts.h"
#include "texts/NameText.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace app::help {

namespace {

std::unique_ptr<HelpViewer>& viewerSlot()
{
    static std::unique_ptr<HelpViewer> viewer;
    return viewer;
}

// Paths are UTF-8 bytes, as every name in the program; std::filesystem takes them as such on
// both hosts (a plain std::string would go through the ANSI code page on Windows).
std::filesystem::path fsPath(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8String(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

std::string helpFileFor(const std::string& programFile)
{
    const std::size_t cut = programFile.find_last_of("/\\:");
    // The cut + 1 keeps the separator: "C:prog.exe" gives "C:Stempelix.HLP". Without a separator
    // the result is the bare file name, relative to the current directory; helpFileCandidates
    // returns before calling this for such paths.
    const std::string directory = cut == std::string::npos ? std::string() : programFile.substr(0, cut + 1);
    return directory + "Stempelix.HLP";
}

std::vector<std::string> helpFileCandidates(const std::string& programFile)
{
    const std::filesystem::path program = fsPath(programFile);
    if (!program.is_absolute() || !program.has_parent_path())
        return {};
    // The program's path is canonical (the kernel's own), so ".." may be resolved lexically.
    const std::filesystem::path installed =
        (program.parent_path() / STEMPELIX_DATADIR_FROM_BINDIR / "stempelix" / "Stempelix.HLP").lexically_normal();
    // With "../share", /usr/bin/stempelix gives /usr/bin/Stempelix.HLP, then
    // /usr/share/stempelix/Stempelix.HLP. The installed place must stay last, as locateHelpFile
    // falls back to back().
    return {helpFileFor(programFile), utf8String(installed)};
}

std::string locateHelpFile(const std::string& programFile)
{
    const std::vector<std::string> candidates = helpFileCandidates(programFile);
    for (const std::string& candidate : candidates) {
        // With an error code the check does not throw; a place that cannot be examined counts as
        // no match and the next is tried.
        std::error_code error;
        if (std::filesystem::is_regular_file(fsPath(candidate), error))
            return candidate;
    }
    return candidates.empty() ? std::string() : candidates.back();
}

std::vector<std::string> searchedPlaces(const std::string& file, const std::string& programFile)
{
    const std::vector<std::string> places = helpFileCandidates(programFile);
    // Compares the strings byte for byte, so another spelling of the same path is not recognised
    // as a candidate.
    if (std::find(places.begin(), places.end(), file) != places.end())
        return places;
    return {file};
}

std::string HelpViewer::runningProgram()
{
    return texts::nameBytes(QCoreApplication::applicationFilePath());
}

HelpViewer::HelpViewer() : browser_(new QTextBrowser(this))
{
    setWindowTitle(QStringLiteral("Stempelix – Hilfe"));
    setWindowIcon(pictures::programIcon());
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    browser_->setOpenExternalLinks(false);
    resize(520, 560);
    // Closed from the keyboard as any reading window: Esc, Ctrl+W and the desktop's own close
    // keys, each once (two shortcuts on one key would both stay silent as ambiguous).
    QList<QKeySequence> keys = {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)};
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Close))
        if (!key.isEmpty() && !keys.contains(key))
            keys.push_back(key);
    for (const QKeySequence& key : keys) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
}

bool HelpViewer::showContents(const std::string& file, const std::string& programFile)
{
    std::ifstream in(fsPath(file), std::ios::binary);
    std::ostringstream text;
    const bool ok = in && (text << in.rdbuf());
    // The caption tells at a glance which file is shown, or that none could be read.
    if (ok) {
        browser_->setHtml(QString::fromUtf8(text.str()));
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Stempelix – Hilfe") : title);
    } else {
        setWindowTitle(QStringLiteral("Stempelix – Hilfe nicht gefunden"));
        const std::vector<std::string> places = searchedPlaces(file, programFile);
        QString list;
        for (const std::string& place : places)
            list += QStringLiteral("<li><tt>%1</tt></li>").arg(texts::nameText(place).toHtmlEscaped());
        browser_->setHtml(QStringLiteral("<h2>Hilfe nicht verfügbar</h2><p>Die Hilfedatei kann nicht gelesen werden. "
                                         "Gesucht wurde %1:</p><ul>%2</ul>")
                              .arg(places.size() > 1 ? QStringLiteral("in dieser Reihenfolge: neben dem Programm, "
                                                                      "dann am Ort der Installation")
                                                     : QStringLiteral("hier"),
                                   list));
    }
    browser_->moveCursor(QTextCursor::Start);
    show();
    raise();
    activateWindow();
    return ok;
}

HelpViewer& HelpViewer::instance()
{
    std::unique_ptr<HelpViewer>& viewer = viewerSlot();
    if (!viewer)
        viewer = std::make_unique<HelpViewer>();
    return *viewer;
}

void HelpViewer::install()
{
    ui::Application::setHelpViewer([](QWidget*, const std::string& file, int, long) {
        return instance().showContents(file);
    });
}

void HelpViewer::destroy()
{
    // Has to run while the QApplication still exists, because a widget must not outlive it and the
    // static pointer would otherwise delete the viewer only at program exit.
    viewerSlot().reset();
}

}  // namespace app::help
