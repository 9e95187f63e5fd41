// The main window following the disk while another process fills the listed directory:
//  - a burst (10 000 files made within about a quarter of a second) is shown after one read;
//  - a copy spread over several seconds is read about once a second;
//  - a neighbour folder (an opened node of the tree) churning for seconds reads the list never;
//  - the window stays responsive: the longest pause of its event loop, against the idle window's
//    measured in the same run.
#include "BenchSupport.h"
#include "app/DiskFollower.h"
#include "app/HauptPrg.h"
#include "platform/HostCalls.h"
#include "lists/FileListBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Another process makes `count` files in `dir`, in `batches` equal batches spread over `spreadMs`.
pid_t makeFilesElsewhere(const std::string& dir, const char* stem, int count, int batches, int spreadMs)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    char name[512];
    const auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < batches; ++b) {
        for (int i = b * count / batches; i < (b + 1) * count / batches; ++i) {
            std::snprintf(name, sizeof name, "%s/%s_%06d.jpg", dir.c_str(), stem, i);
            const int fd = ::open(name, O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd >= 0) {
                (void)!::write(fd, "x", 1);
                ::close(fd);
            }
        }
        if (batches > 1)
            std::this_thread::sleep_until(start + std::chrono::milliseconds(spreadMs * (b + 1) / batches));
    }
    ::_exit(0);
}

// Runs the event loop until `done` holds and a second passed without a read, or `limitMs`;
// the longest gap between ticks of a 10 ms timer meanwhile.
struct Phase {
    double ms = 0;          // until done held
    double longestGapMs = 0;
    int listReads = 0;
};

Phase runUntil(THauptForm& form, const std::function<bool()>& done, int limitMs)
{
    Phase phase;
    QElapsedTimer clock, sinceTick;
    clock.start();
    sinceTick.start();
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        phase.longestGapMs = std::max(phase.longestGapMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    tick.start();
    const int listingsBefore = platform::hostCalls().listings;
    bool reached = false;
    while (clock.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!reached && done()) {
            reached = true;
            phase.ms = clock.nsecsElapsed() / 1e6;
        }
        if (reached && clock.elapsed() > phase.ms + 1500 && !form.Follower()->schedule().pending())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!reached)
        phase.ms = -1;
    phase.listReads = platform::hostCalls().listings - listingsBefore;
    return phase;
}

}  // namespace

int main(int argc, char** argv)
{
    const int burstCount = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int spreadSeconds = argc > 2 ? std::atoi(argv[2]) : 5;
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);

    bench::TempDir tmp;
    const std::string listed = tmp.path() + "/Liste";
    ::mkdir(listed.c_str(), 0755);
    bench::useAsDriveC(tmp.path());
    if (::chdir(listed.c_str()) != 0)
        return 1;

    THauptForm form;
    form.show();
    lists::FileListBox& list = *form.file1;
    QCoreApplication::processEvents();

    // Baselines in this run: the idle event loop's longest gap, and one read of 10 000 files.
    const Phase idle = runUntil(form, [] { return true; }, 1000);

    // A neighbour churning: the drive's root, an opened node beside the listed directory, gets
    // files from another process for three seconds; only the tree reads it.
    const pid_t churn = makeFilesElsewhere(tmp.path(), "nachbar", 600, 60, 3000);
    const Phase neighbour = runUntil(form, [&] {
        int status = 0;
        return ::waitpid(churn, &status, WNOHANG) == churn;
    }, 10000);

    // A burst made by another process within about a quarter of a second.
    QElapsedTimer made;
    made.start();
    const pid_t burst = makeFilesElsewhere(listed, "burst", burstCount, 1, 0);
    int status = 0;
    ::waitpid(burst, &status, 0);
    const double burstMs = made.nsecsElapsed() / 1e6;
    const Phase shown = runUntil(form, [&] { return list.count() == burstCount; }, 10000);

    const double oneReadMs = bench::medianMs(5, [&] { list.refresh(); });

    // A copy spread over several seconds, in 20 batches a second.
    const int spreadCount = 200 * spreadSeconds;
    const pid_t copy = makeFilesElsewhere(listed, "kopie", spreadCount, 20 * spreadSeconds, 1000 * spreadSeconds);
    const Phase copying = runUntil(form, [&] { return list.count() == burstCount + spreadCount; }, 1000 * spreadSeconds + 10000);
    ::waitpid(copy, &status, 0);

    std::printf("follow the disk: %d files in the listed directory made by another process in %.0f ms\n", burstCount,
                burstMs);
    std::printf("  a neighbour folder churning for 3 s: list reads %d (target 0)\n", neighbour.listReads);
    std::printf("  burst shown after %.0f ms, list reads %d (target 1)\n", shown.ms, shown.listReads);
    std::printf("  copy of %d files over %d s: list reads %d, %.2f per second (target about 1)\n", spreadCount,
                spreadSeconds, copying.listReads, copying.listReads / (copying.ms / 1000.0));
    const double longest = std::max(shown.longestGapMs, copying.longestGapMs);
    std::printf("  responsiveness: longest event-loop pause %.0f ms during the burst, %.0f ms during the copy\n",
                shown.longestGapMs, copying.longestGapMs);
    std::printf("    against the idle window's %.0f ms: ratio %.1f; one read of the whole list takes %.0f ms\n",
                idle.longestGapMs, longest / std::max(idle.longestGapMs, 1.0), oneReadMs);
    std::printf("    target: no pause above 100 ms (%s)\n", longest <= 100 ? "met" : "missed");
    bench::restoreHostDrives();
    return 0;
}
