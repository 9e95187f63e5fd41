// Files and folders dropped onto the real tree and list as a file manager drops them (text/uri-list):
// where the list moves, what it selects, which message comes, and when a drop is refused.
#include "FixtureVolumes.h"
#include "ProgramFixture.h"
#include "app/CommandRun.h"
#include "app/DiskFollower.h"
#include "app/HauptPrg.h"
#include "dirtree/Tdirtree.h"
#include "lists/FileListBox.h"
#include "ui/MessageBox.h"

#include <QDialog>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>

using testing_support::FixtureVolumes;

namespace {

enum class Target { List, Tree };

struct DropCase {
    const char* label;
    Target target;
    // Host paths dropped, "@X" standing for the fixture's directory X (Start, Fotos for
    // Fotos/Urlaub, Briefe), also in the message.
    std::vector<std::string> dropped;
    const char* listed;    // the file list's directory afterwards
    const char* selected;  // the selected names in list order, one space between
    const char* message;   // the one message shown, or ""
};

class FileDrop : public testing_support::ProgramTest {
protected:
    void SetUp() override
    {
        start = FixtureVolumes::makeDir(c, "Start");
        FixtureVolumes::makeFile(start, "hier.txt");
        FixtureVolumes::makeFile(start, "dort.txt");
        fotos = FixtureVolumes::makeDir(c, "Fotos/Urlaub");
        for (const char* n : {"a.jpg", "b.jpg", "c.jpg", ".versteckt.jpg", "B\xe4r.jpg"})
            FixtureVolumes::makeFile(fotos, n);
        ::mkfifo(FixtureVolumes::join(fotos, "rohr.jpg").c_str(), 0644);
        briefe = FixtureVolumes::makeDir(c, "Briefe");
        FixtureVolumes::makeFile(briefe, "brief.txt");
        startIn(start);
    }

    std::string expand(std::string text) const
    {
        for (const auto& [key, path] : {std::pair{std::string("@Start"), start}, {"@Fotos", fotos}, {"@Briefe", briefe}})
            for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + path.size()))
                text.replace(at, key.size(), path);
        return text;
    }

    // text/uri-list as file managers write it: each path's bytes percent-encoded, CR LF after each.
    static QByteArray uriList(const std::vector<std::string>& paths)
    {
        QByteArray list;
        for (const std::string& p : paths)
            list += "file://" + QByteArray::fromStdString(p).toPercentEncoding("/") + "\r\n";
        return list;
    }

    QWidget* viewportOf(Target target) const
    {
        return target == Target::List ? HauptForm->file1->viewport() : HauptForm->dir->viewport();
    }

    // Drags `data` over the target and drops it there, offering `offered`; true when the drop
    // was taken. The drop event's answer, when taken, lands in `action`.
    static bool dragAndDrop(QWidget* target, const QMimeData& data, Qt::DropActions offered,
                            Qt::DropAction* action = nullptr)
    {
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        if (action)
            *action = drop.dropAction();
        return move.isAccepted() && drop.isAccepted();
    }

    static std::string selectedNames()
    {
        std::string selected;
        for (int i : HauptForm->file1->selectedItemIndexes())
            selected += (selected.empty() ? "" : " ") + HauptForm->file1->name(i);
        return selected;
    }

    std::string start, fotos, briefe;
};

class FileDropTable : public FileDrop, public ::testing::WithParamInterface<DropCase> {};

TEST_P(FileDropTable, MovesAndSelectsAsTheCommandLineStarts)
{
    const DropCase& k = GetParam();
    ui::MessageRecorder messages;
    std::vector<std::string> dropped;
    for (const std::string& d : k.dropped)
        dropped.push_back(expand(d));
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), uriList(dropped));
    Qt::DropAction action = Qt::IgnoreAction;
    ASSERT_TRUE(dragAndDrop(viewportOf(k.target), data, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &action));
    // Taken as a link: never as a move, which would let the file manager remove its files.
    EXPECT_EQ(action, Qt::LinkAction);
    // The names are followed once the drop has been answered.
    const THauptForm& f = *HauptForm;
    const bool moves = std::string(k.listed) != "C:\\Start";
    const bool settles = QTest::qWaitFor(
        [&] { return !messages.texts().isEmpty() || (moves ? f.file1->directory().bytes() == k.listed : selectedNames() == k.selected); },
        2000);
    EXPECT_TRUE(settles);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.file1->directory().bytes(), k.listed);
    EXPECT_EQ(f.dir->GetSpelledDirectory(), std::string(k.listed) + "\\");
    EXPECT_EQ(selectedNames(), k.selected);
    if (*k.message) {
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_EQ(messages.texts().front().toStdString(), expand(k.message));
    } else {
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    }
}

const DropCase kDropCases[] = {
    {"TwoFilesOntoTheList", Target::List, {"@Fotos/c.jpg", "@Fotos/a.jpg"}, "C:\\Fotos\\Urlaub", "a.jpg c.jpg", ""},
    {"FilesOntoTheTree", Target::Tree, {"@Fotos/b.jpg"}, "C:\\Fotos\\Urlaub", "b.jpg", ""},
    {"NameNotInUtf8", Target::List, {"@Fotos/B\xe4r.jpg"}, "C:\\Fotos\\Urlaub", "B\xe4r.jpg", ""},
    {"FilesOfTheListedFolder", Target::List, {"@Start/hier.txt", "@Start/dort.txt"}, "C:\\Start", "dort.txt hier.txt", ""},
    {"FolderOntoTheTree", Target::Tree, {"@Briefe"}, "C:\\Briefe", "", ""},
    {"FolderOntoTheList", Target::List, {"@Fotos"}, "C:\\Fotos\\Urlaub", "", ""},
    {"TwoFolders", Target::Tree, {"@Briefe", "@Fotos"}, "C:\\Start", "",
     "Stempelix startet in einem Ordner oder mit Dateien aus einem Ordner, nicht mit „@Briefe“ und „@Fotos“ und "
     "weiteren Namen."},
    {"FolderAndFile", Target::List, {"@Briefe", "@Fotos/a.jpg"}, "C:\\Start", "",
     "Stempelix startet in einem Ordner oder mit Dateien aus einem Ordner, nicht mit „@Briefe“ und weiteren Namen."},
    {"FilesOfTwoFolders", Target::List, {"@Fotos/a.jpg", "@Briefe/brief.txt"}, "C:\\Start", "",
     "Die Dateien liegen in verschiedenen Ordnern: „@Fotos“ und „@Briefe“"},
    {"FileTheListDoesNotShow", Target::List, {"@Fotos/.versteckt.jpg", "@Fotos/rohr.jpg", "@Fotos/a.jpg"},
     "C:\\Fotos\\Urlaub", "a.jpg",
     "Nicht in der Dateiliste (versteckt oder keine gewöhnliche Datei): „.versteckt.jpg“ und „rohr.jpg“"},
    {"GoneMeanwhile", Target::List, {"@Fotos/fehlt.jpg"}, "C:\\Start", "", "Nicht gefunden: „@Fotos/fehlt.jpg“"},
};

INSTANTIATE_TEST_SUITE_P(Table, FileDropTable, ::testing::ValuesIn(kDropCases),
                         [](const auto& info) { return std::string(info.param.label); });

// What is no local file, or offered only for a move, is refused at once and changes nothing.
TEST_F(FileDrop, OnlyLocalFilesOfferedAsCopyOrLinkAreTaken)
{
    ui::MessageRecorder messages;
    QMimeData remote;
    remote.setUrls({QUrl::fromLocalFile(QString::fromStdString(fotos + "/a.jpg")),
                    QUrl(QStringLiteral("sftp://server/home/a.jpg"))});
    EXPECT_FALSE(dragAndDrop(viewportOf(Target::List), remote, Qt::CopyAction | Qt::LinkAction));
    QMimeData text;
    text.setText(QString::fromStdString(fotos));
    EXPECT_FALSE(dragAndDrop(viewportOf(Target::Tree), text, Qt::CopyAction));

    QMimeData local;
    local.setData(QStringLiteral("text/uri-list"), uriList({fotos + "/a.jpg"}));
    EXPECT_FALSE(dragAndDrop(viewportOf(Target::List), local, Qt::MoveAction));
    Qt::DropAction action = Qt::IgnoreAction;
    EXPECT_TRUE(dragAndDrop(viewportOf(Target::List), local, Qt::CopyAction | Qt::MoveAction, &action));
    EXPECT_EQ(action, Qt::CopyAction);
    EXPECT_TRUE(QTest::qWaitFor([&] { return selectedNames() == "a.jpg"; }, 2000));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// While a stamping command or its undo runs, or a dialog is open, the window takes no drop; once
// it is done, it does.
TEST_F(FileDrop, IsRefusedWhileACommandRuns)
{
    ui::MessageRecorder messages;
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), uriList({fotos + "/a.jpg"}));
    for (const auto kind : {app::CommandRun::Kind::Stamping, app::CommandRun::Kind::Undo}) {
        app::CommandRun run(HauptForm, kind, 3, HauptForm->Follower()->schedule());
        EXPECT_FALSE(dragAndDrop(viewportOf(Target::List), data, Qt::CopyAction));
        EXPECT_FALSE(dragAndDrop(viewportOf(Target::Tree), data, Qt::CopyAction));
        QCoreApplication::processEvents();
        EXPECT_EQ(HauptForm->file1->directory().bytes(), "C:\\Start");
    }
    {
        // A dialog open over the window (the date and time dialog, a message) holds it too.
        QDialog dialog(HauptForm);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        EXPECT_FALSE(dragAndDrop(viewportOf(Target::List), data, Qt::CopyAction));
    }
    EXPECT_TRUE(dragAndDrop(viewportOf(Target::List), data, Qt::CopyAction));
    EXPECT_TRUE(QTest::qWaitFor([&] { return HauptForm->file1->directory().bytes() == "C:\\Fotos\\Urlaub"; }, 2000));
    EXPECT_EQ(selectedNames(), "a.jpg");
    EXPECT_TRUE(messages.texts().isEmpty());
}

}  // namespace
