// "Alle Dateien einschließlich Unterordner ändern…" over 100 000 files in 1 000 directories
// (10 groups of 100, each with 100 files), the question answered "Ändern", messages off: counting
// and stamping together, measured in the same run against a raw loop over the same files that
// knows their names beforehand: openat of each directory relative to its parent, then per file
// the path-only openat, fstat, utimensat through that handle and close that stamping itself does.
// Beside it, for reading the figure: the count alone, and the raw loop with the file handle
// (name_to_handle_at) that each stamp takes for its undo.
#include "BenchSupport.h"
#include "app/HauptPrg.h"
#include "platform/SubfolderWalk.h"
#include "lists/FileListBox.h"
#include "ui/MessageBox.h"
#include "zeit/Zeit.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/types.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Q_INIT_RESOURCE declares the resource's init function where it is expanded, so it must stand
// outside any namespace; that is why this wrapper is not in the anonymous one below.
static void initPictures()
{
    Q_INIT_RESOURCE(pictures);
}

namespace {

using bench::chosenInstant;
using bench::chosenValue;

// Holds bare names, not paths: folders[g] belongs to groups[g], and a full path is
// top/group/folder/file. The two outer lists must grow together.
struct Tree {
    std::vector<std::string> groups;
    std::vector<std::vector<std::string>> folders;  // per group
    std::vector<std::string> files;                 // the same names in every folder
};

void rawLoop(const std::string& top, const Tree& tree, std::time_t when, bool withHandle = false)
{
    const timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
    const int topFd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (std::size_t g = 0; g < tree.groups.size(); ++g) {
        const int groupFd = ::openat(topFd, tree.groups[g].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        for (const std::string& folder : tree.folders[g]) {
            const int dirFd = ::openat(groupFd, folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            bench::stampByPathHandles(dirFd, tree.files, times, withHandle);
            ::close(dirFd);
        }
        ::close(groupFd);
    }
    ::close(topFd);
}

// Counts the files whose modification time, in whole seconds, is not the wanted one; a file that
// cannot be examined counts too.
int wrongTimes(const std::string& top, const Tree& tree, std::time_t when)
{
    int wrong = 0;
    for (std::size_t g = 0; g < tree.groups.size(); ++g)
        for (const std::string& folder : tree.folders[g])
            for (const std::string& name : tree.files) {
                struct stat st {};
                const std::string path = top + "/" + tree.groups[g] + "/" + folder + "/" + name;
                if (::stat(path.c_str(), &st) != 0 || st.st_mtime != when)
                    ++wrong;
            }
    return wrong;
}

}  // namespace

int main(int argc, char** argv)
{
    const int perFolder = argc > 1 ? std::atoi(argv[1]) : 100;
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    initPictures();

    bench::TempDir tmp;
    Tree tree;
    char name[64];
    for (int f = 0; f < perFolder; ++f) {
        // Mixes case and extension: 0 gives brief_00000.TXT, 1 gives Bild_00001.jpg, 2 gives
        // brief_00002.jpg, 3 gives Bild_00003.TXT.
        std::snprintf(name, sizeof name, "%s_%05d.%s", (f % 2) ? "Bild" : "brief", f, (f % 3) ? "jpg" : "TXT");
        tree.files.emplace_back(name);
    }
    for (int g = 0; g < 10; ++g) {
        std::snprintf(name, sizeof name, "Gruppe %02d", g);
        tree.groups.emplace_back(name);
        ::mkdir((tmp.path() + "/" + name).c_str(), 0755);
        // Opens this group's own list, which back() then fills below.
        tree.folders.emplace_back();
        for (int d = 0; d < 100; ++d) {
            char folder[64];
            std::snprintf(folder, sizeof folder, "Ordner %03d", d);
            tree.folders.back().emplace_back(folder);
            const std::string dir = tmp.path() + "/" + name + "/" + folder;
            ::mkdir(dir.c_str(), 0755);
            for (const std::string& file : tree.files)
                ::close(::open((dir + "/" + file).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
        }
    }
    bench::useAsDriveC(tmp.path());

    ui::MessageRecorder messages;  // answers "Ändern"
    int wrong = 0;
    {
        THauptForm form;
        HauptForm = &form;
        form.file1->reread();
        // Shared by the three stamping runs: each takes the next number and so its own time, and
        // the last number tells which time the files must bear at the end.
        int step = 0;
        auto ours = [&] {
            ChosenDateTime = chosenValue(++step);
            form.SubfoldersClick(nullptr);
        };
        auto raw = [&] { rawLoop(tmp.path(), tree, chosenInstant(++step)); };
        auto rawWithHandle = [&] { rawLoop(tmp.path(), tree, chosenInstant(++step), true); };
        // Stamps nothing and so leaves step alone; a new walk each time keeps results from adding
        // up.
        auto count = [&] {
            platform::SubfolderWalk walk;
            walk.read(form.file1->directoryHandle());
        };

        // The medians come back in the order of this list, which the indexes below rely on.
        const std::vector<double> ms = bench::alternatingMediansMs({raw, ours, rawWithHandle, count});
        const double rawMs = ms[0];
        const double oursMs = ms[1];
        const double rawWithHandleMs = ms[2];
        const double countMs = ms[3];
        // The timed runs have left their questions in the recorder. After clearing, one more
        // untimed run leaves exactly one message, and its stamps are the last, so step still names
        // their time.
        messages.clear();
        ours();
        wrong = wrongTimes(tmp.path(), tree, chosenInstant(step));

        std::printf("subfolder stamping: %zu files in %zu directories\n", tree.files.size() * 1000, std::size_t{1000});
        std::printf("  raw openat per directory, O_PATH/fstat/utimensat/close per file %8.1f ms\n", rawMs);
        std::printf("  Alle Dateien einschließlich Unterordner ändern (count and stamp) %8.1f ms   ratio %.2f "
                    "(target <= 1.25)\n",
                    oursMs, oursMs / rawMs);
        std::printf("  for reading it: the count alone %8.1f ms (%.2f of the raw loop); the raw loop with each "
                    "stamp's file handle for undo %8.1f ms (ratio %.2f)\n",
                    countMs, countMs / rawMs, rawWithHandleMs, rawWithHandleMs / rawMs);
        // The global pointer must not outlive the form, which is destroyed at the end of this
        // block.
        HauptForm = nullptr;
    }
    // The one message expected is the question; anything else is a failure.
    if (messages.messages().size() != 1 || wrong)
        std::printf("  failures: %zu messages, %d files with another time\n", messages.messages().size(), wrong);
    bench::restoreHostDrives();
    return 0;
}
