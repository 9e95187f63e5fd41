#include "Help.h"

#include "Pictures.h"
#include "ui/Application.h"
#include "ui/Fonts.h"

#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <fstream>
#include <sstream>

namespace help {

namespace {

std::unique_ptr<HelpViewer>& viewerSlot()
{
    static std::unique_ptr<HelpViewer> viewer;
    return viewer;
}

}  // namespace

std::string helpFileFor(const std::string& programFile)
{
    const std::size_t cut = programFile.find_last_of("/\\:");
    const std::string directory = cut == std::string::npos ? std::string() : programFile.substr(0, cut + 1);
    return directory + "Stempelix.HLP";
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
}

bool HelpViewer::showContents(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    const bool ok = in && (text << in.rdbuf());
    if (ok) {
        browser_->setHtml(QString::fromUtf8(text.str()));
    } else {
        browser_->setHtml(QStringLiteral("<h2>Hilfe nicht verfügbar</h2><p>Die Hilfedatei <tt>%1</tt> kann nicht "
                                         "gelesen werden.</p>")
                              .arg(QFile::decodeName(QByteArray::fromStdString(file)).toHtmlEscaped()));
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
    viewerSlot().reset();
}

}  // namespace help
