// The manual pages and the help describe what the window offers: every button, every command of
// the file list's menu, the keys, and the file managers' menu entry. A command added without its
// description fails here, naming the page that lacks it.
#include "ProgramFixture.h"
#include "app/HauptPrg.h"
#include "ui/BitBtn.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <gtest/gtest.h>


namespace {

// The text with each run of white space as one space, as HTML and roff read a line break.
QString sourceText(const char* relative)
{
    QFile file(QStringLiteral(STEMPELIX_SOURCE_DIR "/") + QLatin1String(relative));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).simplified();
}

TEST(Documentation, NamesEveryButtonMenuCommandKeyAndFileManagerEntry)
{
    testing_support::ProgramFixture program;
    program.startIn(program.c);

    QStringList offered;
    for (const ui::BitBtn* button : {HauptForm->ZeitBtn, HauptForm->BitBtn1, HauptForm->BitBtn2})
        offered << button->text();
    for (const QAction* action : HauptForm->FileMenu->actions())
        if (!action->isSeparator())
            offered << action->text().remove(QLatin1Char('&'));
    const QString fileManagerEntry = QStringLiteral("Zeit ändern mit Stempelix");
    EXPECT_TRUE(sourceText("packaging/contextmenus/file-manager/stempelix-files.desktop")
                    .contains(QStringLiteral(" Name=") + fileManagerEntry + QLatin1Char(' ')));
    offered << fileManagerEntry << QStringLiteral("F5");

    struct Page {
        const char* path;
        QString undoKey;
    };
    for (const Page& page : {Page{"packaging/stempelix.1", QStringLiteral("Ctrl+Z")},
                             Page{"packaging/stempelix.de.1", QStringLiteral("Strg+Z")},
                             Page{"app/Stempelix.HLP", QStringLiteral("Strg+Z")}}) {
        const QString text = sourceText(page.path);
        ASSERT_FALSE(text.isEmpty()) << page.path;
        for (const QString& name : offered + QStringList{page.undoKey})
            EXPECT_TRUE(text.contains(name)) << page.path << " does not describe " << name.toStdString();
    }
}

}  // namespace
