// The command line on the real windows: where the program starts, what the file list selects and
// which message comes first.
#include "FixtureVolumes.h"
#include "ProgramForms.h"
#include "app/CommandLine.h"
#include "app/HauptPrg.h"
#include "dirtree/Tdirtree.h"
#include "ui/Application.h"
#include "lists/FileListBox.h"
#include "ui/MessageBox.h"

#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

using app::CommandLine;
using testing_support::FixtureVolumes;

namespace {

// One row of the start table: the arguments go in, and the other fields say what the main form and
// the message recorder must show afterwards. The directory is given in drive form ("C:\Start"),
// while the message holds host paths and goes through expand.
struct StartCase {
    const char* label;
    // Arguments; "@X" stands for the host path of the fixture's directory X (Start, Fotos for
    // Fotos/Urlaub, Briefe), also in the message.
    std::vector<std::string> arguments;
    const char* listed;      // the file list's directory afterwards
    const char* selected;    // the selected names in list order, one space between, or "" for none
    const char* message;     // the one message shown, or "" for none
};

class CommandLineStart : public ::testing::TestWithParam<StartCase> {
protected:
    void SetUp() override
    {
        c = volumes.addDrive('C');
        start = FixtureVolumes::makeDir(c, "Start");
        FixtureVolumes::makeFile(start, "hier.txt");
        fotos = FixtureVolumes::makeDir(c, "Fotos/Urlaub");
        // The dot file and the pipe made below are the two kinds of entry the file list leaves
        // out; the row FileTheListDoesNotShow names both and expects only a.jpg to be selected.
        for (const char* n : {"a.jpg", "b.jpg", "c.jpg", ".versteckt.jpg"})
            FixtureVolumes::makeFile(fotos, n);
        ::mkfifo(FixtureVolumes::join(fotos, "rohr.jpg").c_str(), 0644);
        briefe = FixtureVolumes::makeDir(c, "Briefe");
        FixtureVolumes::makeFile(briefe, "brief.txt");
        volumes.install(start);
    }

    // The text with each "@X" replaced by the host path of X.
    std::string expand(std::string text) const
    {
        // The search goes on behind the inserted path, not at its start, so a host path that
        // itself held the key could not make the loop run forever. "@Fotos/a.jpg" becomes the path
        // of Fotos/Urlaub followed by "/a.jpg".
        for (const auto& [key, path] : {std::pair{std::string("@Start"), start}, {"@Fotos", fotos}, {"@Briefe", briefe}})
            for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + path.size()))
                text.replace(at, key.size(), path);
        return text;
    }

    FixtureVolumes volumes;
    std::string c, start, fotos, briefe;
};

TEST_P(CommandLineStart, StartsWhereTheArgumentsSay)
{
    const StartCase& k = GetParam();
    std::vector<std::string> arguments;
    for (const std::string& a : k.arguments)
        arguments.push_back(expand(a));
    CommandLine commandLine(arguments);
    ASSERT_EQ(commandLine.action(), CommandLine::Action::Start);
    ui::MessageRecorder messages;
    commandLine.enterStartDirectory();
    auto application = testing_support::createProgramForms();
    commandLine.finishStart(*HauptForm);

    const THauptForm& f = *HauptForm;
    EXPECT_EQ(f.file1->directory().bytes(), k.listed);
    // The tree highlights the listed directory, as at a start in the current directory.
    EXPECT_EQ(f.dir->GetSpelledDirectory(), std::string(k.listed) + "\\");
    std::string selected;
    for (int i : f.file1->selectedItemIndexes())
        selected += (selected.empty() ? "" : " ") + f.file1->name(i);
    EXPECT_EQ(selected, k.selected);
    if (*k.message) {
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_EQ(messages.texts().front().toStdString(), expand(k.message));
    } else {
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    }
}

// Rows with a message from a refused start all expect "C:\Start" and no selection, even where one
// of the names was good: a.jpg is not selected when fehlt.jpg is missing. Files the list merely
// does not show are milder: the directory is still entered and the rest selected.
const StartCase kStartCases[] = {
    {"NoArguments", {}, "C:\\Start", "", ""},
    {"Directory", {"@Fotos"}, "C:\\Fotos\\Urlaub", "", ""},
    {"DirectoryRelativeWithDots", {"../Fotos/./Urlaub/"}, "C:\\Fotos\\Urlaub", "", ""},
    {"TwoFilesOfOneDirectory", {"@Fotos/c.jpg", "../Fotos/Urlaub/b.jpg"}, "C:\\Fotos\\Urlaub", "b.jpg c.jpg", ""},
    {"OneFileRelative", {"hier.txt"}, "C:\\Start", "hier.txt", ""},
    {"MissingName", {"@Fotos/a.jpg", "@Fotos/fehlt.jpg"}, "C:\\Start", "",
     "Nicht gefunden: „@Fotos/fehlt.jpg“\nStempelix startet im aktuellen Ordner."},
    {"FilesOfTwoDirectories", {"@Fotos/a.jpg", "@Briefe/brief.txt"}, "C:\\Start", "",
     "Die Dateien liegen in verschiedenen Ordnern: „@Fotos“ und „@Briefe“\nStempelix startet im aktuellen Ordner."},
    {"DirectoryAndFile", {"@Briefe", "@Fotos/a.jpg"}, "C:\\Start", "",
     "Stempelix startet in einem Ordner oder mit Dateien aus einem Ordner, nicht mit „@Briefe“ und weiteren "
     "Namen.\nStempelix startet im aktuellen Ordner."},
    {"FileTheListDoesNotShow", {"@Fotos/.versteckt.jpg", "@Fotos/rohr.jpg", "@Fotos/a.jpg"}, "C:\\Fotos\\Urlaub",
     "a.jpg", "Nicht in der Dateiliste (versteckt oder keine gewöhnliche Datei): „.versteckt.jpg“ und „rohr.jpg“"},
    {"NameAfterDoubleDash", {"--", "hier.txt"}, "C:\\Start", "hier.txt", ""},
};

// The label becomes part of the test's name, so each must be unique and hold only letters, digits
// and underscores, or GoogleTest refuses the suite.
INSTANTIATE_TEST_SUITE_P(Table, CommandLineStart, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.label); });

// The program's own start: the message waits for the main window's first paint.
TEST_F(CommandLineStart, TheMessageComesOnceTheMainWindowIsPainted)
{
    CommandLine commandLine({expand("@Fotos/fehlt.jpg")});
    ui::MessageRecorder messages;
    commandLine.enterStartDirectory();
    auto application = testing_support::createProgramForms();
    commandLine.finishStartOnceShown(*HauptForm);
    // Checked before the event loop runs again: finishStartOnceShown itself must show nothing,
    // even though the missing file is already known.
    EXPECT_TRUE(messages.texts().isEmpty());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(HauptForm));
    // Asks for one more paint, in case the window was painted before the wait began; the message
    // may then take up to two seconds. The count below proves that a second paint does not repeat
    // it.
    HauptForm->update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !messages.texts().isEmpty(); }, 2000));
    EXPECT_EQ(messages.texts().size(), 1);
}

TEST(CommandLineOptions, HelpAndVersionPrintAndUnknownOptionsAreRefused)
{
    struct Case {
        std::vector<std::string> arguments;
        CommandLine::Action action;
    };
    // The action is settled by the constructor alone. A help option wins over a path that does not
    // exist, and behind "--" even "--help" counts as a name, so the program starts.
    const Case cases[] = {
        {{"--help"}, CommandLine::Action::PrintHelp},
        {{"-h", "/gibt/es/nicht"}, CommandLine::Action::PrintHelp},
        {{"--version"}, CommandLine::Action::PrintVersion},
        {{"--hilfe"}, CommandLine::Action::Refuse},
        {{"--", "--help"}, CommandLine::Action::Start},
    };
    for (const Case& k : cases)
        EXPECT_EQ(CommandLine(k.arguments).action(), k.action) << k.arguments.back();
    EXPECT_TRUE(CommandLine::helpText().startsWith(QStringLiteral("Aufruf: Stempelix [ORDNER | DATEI...]\n")));
    EXPECT_TRUE(CommandLine::versionText().startsWith(QStringLiteral("Stempelix Version 1.5\n")));
    EXPECT_EQ(CommandLine({"--hilfe"}).refusal(),
              QStringLiteral("Stempelix: unbekannte Option „--hilfe“\n„Stempelix --help“ zeigt die Aufrufe.\n"));
}

}  // namespace
