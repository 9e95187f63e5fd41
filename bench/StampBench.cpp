// "Alle Dateien ändern" over 100 000 files in one directory, messages off, measured in the same
// run against four loops over the same files: the raw openat, fstat, futimens and close of a
// stamp through an open file; coreutils' `touch -m -c -d` (which sets the time by name); the raw
// fstatat plus utimensat by name, which leaves a gap between look and stamp; and the raw
// path-only openat, fstat, utimensat through that handle and close that stamping did before its
// read-back; and the raw loop of the very calls stamping makes now (path-only openat, statx,
// utimensat, the read-back statx, close), beside the same without the read-back and with the
// access time given instead of UTIME_OMIT, which prices the read-back and the access time.
#include "BenchSupport.h"
#include "app/HauptPrg.h"
#include "platform/FileSystem.h"
#include "platform/LastWriteTime.h"
#include "stamping/SlicedRun.h"
#include "stamping/StampCommand.h"
#include "lists/FileListBox.h"
#include "ui/MessageBox.h"
#include "zeit/Zeit.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// Stays outside any namespace, because Q_INIT_RESOURCE declares a global function and does not
// work from inside one.
static void initPictures()
{
    Q_INIT_RESOURCE(pictures);
}

namespace {

using bench::chosenInstant;
using bench::chosenValue;

void rawOpenLoop(const std::string& dir, const std::vector<std::string>& names, std::time_t when)
{
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The first entry is the access time, which UTIME_OMIT leaves alone; the second is the
    // modification time, in whole seconds.
    const timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
    for (const std::string& name : names) {
        const int fd = ::openat(dirFd, name.c_str(), O_WRONLY | O_CLOEXEC);
        struct stat st {};
        ::fstat(fd, &st);
        ::futimens(fd, times);
        ::close(fd);
    }
    ::close(dirFd);
}

void rawByNameLoop(const std::string& dir, const std::vector<std::string>& names, std::time_t when)
{
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
    for (const std::string& name : names) {
        struct stat st {};
        // The look does not follow a link but sees the link itself, which is no regular file and
        // so is left out.
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::utimensat(dirFd, name.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
    ::close(dirFd);
}

void rawPathHandleLoop(const std::string& dir, const std::vector<std::string>& names, std::time_t when)
{
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
    bench::stampByPathHandles(dirFd, names, times);
    ::close(dirFd);
}

// The calls a stamp makes now: the look is one statx, the read-back a second one.
void rawStatxLoop(const std::string& dir, const std::vector<std::string>& names, std::time_t when, bool readBack,
                  bool giveAccess)
{
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    constexpr unsigned fields = STATX_TYPE | STATX_MODE | STATX_UID | STATX_INO | STATX_SIZE | STATX_ATIME |
                                STATX_MTIME | STATX_BTIME | STATX_MNT_ID;
    for (const std::string& name : names) {
        const int fd = ::openat(dirFd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct statx st {};
        if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, fields, &st) == 0 && S_ISREG(st.stx_mode)) {
            const timespec times[2] = {giveAccess ? timespec{st.stx_atime.tv_sec, st.stx_atime.tv_nsec}
                                                  : timespec{0, UTIME_OMIT},
                                       {when, 0}};
            ::utimensat(fd, "", times, AT_EMPTY_PATH);
            if (readBack)
                ::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, fields, &st);
        }
        ::close(fd);
    }
    ::close(dirFd);
}

// touch over all names, as many per call as fit comfortably on a command line.
void touchLoop(const std::vector<std::string>& names, std::time_t when)
{
    // touch reads "@" and a number as seconds since the epoch, so no time zone plays a part.
    const std::string date = "@" + std::to_string(when);
    constexpr std::size_t kPerCall = 8000;
    // 100 000 names take 13 calls: twelve of 8 000 and a last one of 4 000.
    for (std::size_t first = 0; first < names.size(); first += kPerCall) {
        std::vector<char*> argv = {const_cast<char*>("touch"), const_cast<char*>("-m"), const_cast<char*>("-c"),
                                   const_cast<char*>("-d"), const_cast<char*>(date.c_str()), const_cast<char*>("--")};
        for (std::size_t i = first; i < std::min(names.size(), first + kPerCall); ++i)
            argv.push_back(const_cast<char*>(names[i].c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        // The names carry no directory, so touch finds them only because useAsDriveC made it the
        // current one. Waiting for each child keeps its whole run inside the measured time.
        if (::posix_spawnp(&pid, "touch", nullptr, nullptr, argv.data(), environ) == 0)
            ::waitpid(pid, nullptr, 0);
    }
}

// Compares whole seconds; a file that cannot be looked at counts as wrong too.
int wrongTimes(const std::string& dir, const std::vector<std::string>& names, std::time_t when)
{
    int wrong = 0;
    for (const std::string& name : names) {
        struct stat st {};
        if (::stat((dir + "/" + name).c_str(), &st) != 0 || st.st_mtime != when)
            ++wrong;
    }
    return wrong;
}

}  // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    initPictures();

    bench::TempDir tmp;
    char name[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "%s_%07d.%s", (i % 2) ? "Bild" : "brief", i, (i % 3) ? "jpg" : "TXT");
        ::close(::open((tmp.path() + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    }
    bench::useAsDriveC(tmp.path());

    ui::MessageRecorder messages;
    int wrong = 0;
    {
        THauptForm form;
        HauptForm = &form;
        form.file1->reread();
        std::vector<std::string> names;
        for (int i = 0; i < form.file1->count(); ++i)
            names.push_back(form.file1->name(i));

        int step = 0;
        // The command on one thread, and as a big run goes: on worker threads.
        auto ours = [&] {
            ::setenv("STEMPELIX_STAMP_WORKERS", "0", 1);
            ChosenDateTime = chosenValue(++step);
            form.BitBtn2Click(form.BitBtn2);
            ::unsetenv("STEMPELIX_STAMP_WORKERS");
        };
        auto oursThreaded = [&] {
            ChosenDateTime = chosenValue(++step);
            form.BitBtn2Click(form.BitBtn2);
        };
        auto rawOpen = [&] { rawOpenLoop(tmp.path(), names, chosenInstant(++step)); };
        auto rawByName = [&] { rawByNameLoop(tmp.path(), names, chosenInstant(++step)); };
        auto touch = [&] { touchLoop(names, chosenInstant(++step)); };
        auto rawPath = [&] { rawPathHandleLoop(tmp.path(), names, chosenInstant(++step)); };
        auto rawSame = [&] { rawStatxLoop(tmp.path(), names, chosenInstant(++step), true, false); };
        auto rawNoReadBack = [&] { rawStatxLoop(tmp.path(), names, chosenInstant(++step), false, false); };
        auto rawGivenAccess = [&] { rawStatxLoop(tmp.path(), names, chosenInstant(++step), true, true); };
        // The platform's stamp alone, with the identities the list holds, without the window's command.
        auto engine = [&] {
            const platform::FileTime when{chosenInstant(++step), 0};
            const platform::DirectoryHandle& handle = form.file1->directoryHandle();
            platform::StampedFile stamped;
            for (int i = 0; i < form.file1->count(); ++i)
                platform::setLastWriteTime(handle, names[static_cast<std::size_t>(i)], form.file1->identity(i),
                                           {when, {}, {}}, stamped);
        };

        const std::vector<double> ms = bench::alternatingMediansMs(
            {rawOpen, ours, touch, rawByName, rawPath, rawSame, rawNoReadBack, rawGivenAccess, engine, oursThreaded});
        const double rawOpenMs = ms[0];
        const double oursMs = ms[1];
        const double touchMs = ms[2];
        const double rawByNameMs = ms[3];
        const double rawPathMs = ms[4];
        const double rawSameMs = ms[5];
        const double rawNoReadBackMs = ms[6];
        const double rawGivenAccessMs = ms[7];
        const double engineMs = ms[8];
        const double threadedMs = ms[9];
        ours();
        wrong = wrongTimes(tmp.path(), names, chosenInstant(step));

        std::printf("stamping: %d files\n", form.file1->count());
        std::printf("  raw openat/fstat/futimens/close %8.1f ms\n", rawOpenMs);
        std::printf("  touch -m -c -d                  %8.1f ms   ratio to raw open %.2f\n", touchMs,
                    touchMs / rawOpenMs);
        std::printf("  raw fstatat+utimensat           %8.1f ms   ratio to raw open %.2f\n", rawByNameMs,
                    rawByNameMs / rawOpenMs);
        std::printf("  raw O_PATH/fstat/utimensat/close %7.1f ms   ratio to raw open %.2f\n", rawPathMs,
                    rawPathMs / rawOpenMs);
        std::printf("  Alle Dateien ändern             %8.1f ms   ratio to raw open %.2f (target <= 1.15), "
                    "to raw fstatat+utimensat %.2f (target <= 1.5), to raw O_PATH %.2f, to touch %.2f\n",
                    oursMs, oursMs / rawOpenMs, oursMs / rawByNameMs, oursMs / rawPathMs, oursMs / touchMs);
        std::printf("  raw O_PATH/statx/utimensat/close, no read-back %7.1f ms\n", rawNoReadBackMs);
        std::printf("  the same with the read-back statx %7.1f ms   read-back costs %.1f %% of the stamp "
                    "(target <= 10 %%)\n",
                    rawSameMs, 100.0 * (rawSameMs - rawNoReadBackMs) / rawNoReadBackMs);
        std::printf("  the same giving the access time   %7.1f ms   ratio to UTIME_OMIT %.3f\n", rawGivenAccessMs,
                    rawGivenAccessMs / rawSameMs);
        std::printf("  platform stamp of each listed name %7.1f ms   ratio to the raw loop of the same calls %.2f "
                    "(target <= 1.05)\n",
                    engineMs, engineMs / rawSameMs);
        std::printf("  Alle Dateien ändern, with read-back: ratio to the raw loop of the same calls %.2f, "
                    "to raw O_PATH/fstat without read-back %.2f\n",
                    oursMs / rawSameMs, oursMs / rawPathMs);
        std::printf("  Alle Dateien ändern on %u worker threads %7.1f ms   ratio to touch %.2f (target <= 0.8), "
                    "to one thread %.2f\n",
                    stamping::workerCount().workers, threadedMs, threadedMs / touchMs, threadedMs / oursMs);
        // What the undo record holds a file, from the command itself over the listed names.
        {
            stamping::NamedFiles files(form.file1->directoryHandle());
            for (int i = 0; i < form.file1->count(); ++i)
                files.add(names[static_cast<std::size_t>(i)], form.file1->identity(i));
            const std::optional<platform::StampTimes> times = stamping::chosenStampTimes(chosenValue(++step));
            stamping::StampUndo record;
            stamping::StampCommand(files, [&](const stamping::CommandFile&) { return stamping::ListedFileTimes{times}; })
                .run(record, {});
            const double n = static_cast<double>(std::max<std::size_t>(record.size(), 1));
            std::printf("  undo record: %.1f bytes a file, %.1f of them its name (target <= 48 beside the name)\n",
                        static_cast<double>(record.bytes()) / n, static_cast<double>(record.nameBytes()) / n);
            // Undo on one thread beside the raw loop of its calls (look, utimensat, read-back, close),
            // taken in turn; each undo takes back a command stamped just before it.
            std::vector<double> undoMs, rawMs;
            ::setenv("STEMPELIX_STAMP_WORKERS", "0", 1);
            for (int round = 0; round < 5; ++round) {
                const auto t0 = std::chrono::steady_clock::now();
                stamping::StampCommand::takeBack(record);
                const auto t1 = std::chrono::steady_clock::now();
                rawStatxLoop(tmp.path(), names, chosenInstant(++step), true, false);
                const auto t2 = std::chrono::steady_clock::now();
                undoMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                rawMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
                const std::optional<platform::StampTimes> again = stamping::chosenStampTimes(chosenValue(++step));
                stamping::StampCommand(files, [&](const stamping::CommandFile&) { return stamping::ListedFileTimes{again}; })
                    .run(record, {});
            }
            ::unsetenv("STEMPELIX_STAMP_WORKERS");
            std::sort(undoMs.begin(), undoMs.end());
            std::sort(rawMs.begin(), rawMs.end());
            std::printf("  Strg+Z on one thread %8.1f ms   ratio to the raw loop of the same calls %.2f (target <= 1.05)\n",
                        undoMs[2], undoMs[2] / rawMs[2]);
        }
        HauptForm = nullptr;
    }
    if (!messages.messages().empty() || wrong)
        std::printf("  failures: %zu messages, %d files with another time\n", messages.messages().size(), wrong);
    bench::restoreHostDrives();
    return 0;
}
