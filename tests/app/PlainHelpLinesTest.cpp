// --help in a message box (a window program started without a console on Windows): the columns
// of the console's text become plain lines, for a proportional font cannot keep them.
#include "app/CommandLine.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(PlainHelpLines, EachOptionOnALineOfItsOwnWithItsWholeDescription)
{
    const QString plain = app::CommandLine::plainLines(app::CommandLine::helpText());
    const QStringList lines = plain.split(u'\n');
    for (const char* expected : {"(ohne Argumente): startet im aktuellen Ordner",
                                 "ORDNER: startet in diesem Ordner",
                                 "DATEI...: startet im Ordner der Dateien (alle aus einem Ordner) und wählt sie in der "
                                 "Dateiliste aus",
                                 "-h, --help: zeigt diese Hilfe und endet", "--version: zeigt die Version und endet",
                                 "--: was folgt, sind Namen, auch wenn sie mit - beginnen"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(expected))) << expected << "\n" << plain.toStdString();
    EXPECT_FALSE(plain.contains(QStringLiteral("  "))) << plain.toStdString();
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Aufruf: Stempelix")));
    // Text without columns stays as it is.
    EXPECT_EQ(app::CommandLine::plainLines(QStringLiteral("eins\nzwei\n")), QStringLiteral("eins\nzwei\n"));
}
