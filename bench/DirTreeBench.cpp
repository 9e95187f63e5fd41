// Expanding a directory whose children are all probed, the tree against a raw loop doing the
// reads that probing by reading costs (the parent's entries, then each child until its first
// subdirectory), measured in the same run:
// - 10 000 children each holding one subdirectory, which every probe must find by reading;
// - children holding 50 files and no subdirectory, on the temporary directory's file system
//   (ext4 or tmpfs count subdirectories in the link count, so the probe need not read), and on a
//   loop-mounted btrfs image, which keeps no such count (skipped where the machine allows no mount).
// Then a flat folder of 1 000 000 files beside a small one, read for links to folders while the
// tree rests: the longest pause of the event loop meanwhile (target: no slice above 16 ms).
// Then building the roots of this machine's drives.
// Usage: bench_dirtree [CHILDREN] [FLAT FILES]
#include "BenchSupport.h"
#include "dirtree/Tdirtree.h"
#include "platform/FileSystem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dirtree;

namespace {

// The reads an expansion by reading cannot do without: the parent's entries, then each child
// until its first subdirectory.
int rawReads(const std::string& parent)
{
    int withSubdirectory = 0;
    for (const std::string& name : bench::subdirectories(parent))
        withSubdirectory += bench::hasSubdirectory(parent + "/" + name) ? 1 : 0;
    return withSubdirectory;
}

// Children in mixed case, so that sorting and the upper-case node paths have real work; each holds
// one subdirectory, or `files` files.
void makeChildren(const std::string& parent, int count, int files)
{
    char name[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "/%s_%05d", (i % 2) ? "Ordner" : "daten", (i * 7919) % count);
        const std::string child = parent + name;
        ::mkdir(child.c_str(), 0755);
        if (files == 0)
            ::mkdir((child + "/Inhalt").c_str(), 0755);
        for (int f = 0; f < files; ++f)
            ::close(::open((child + "/bild_" + std::to_string(f) + ".jpg").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    }
}

const char* fileSystemName(const std::string& dir)
{
    struct statfs fs {};
    if (::statfs(dir.c_str(), &fs) != 0)
        return "?";
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53: return "ext4";
    case 0x01021994: return "tmpfs";
    case 0x58465342: return "xfs";
    case 0x9123683E: return "btrfs";
    default: return "other";
    }
}

// Expands the only root, a directory of `count` children, seven times afresh; prints the median
// against the raw reads' and the time the tree then needs to finish its checks of leaves.
void measure(const std::string& parent, int count, bool expectButtons, double target)
{
    bench::useAsDriveC(parent);
    Tdirtree tree;
    tree.SetDirType(dirTypeOf({dtReadonly, dtHidden, dtSystem, dtArchive, dtNormal, dtAll}));
    tree.setProbeByLinkCount(true);
    tree.resize(300, 600);
    tree.show();  // builds the roots
    QApplication::processEvents();

    rawReads(parent);  // warm the directory cache for both
    int found = 0;
    const double baseline = bench::medianMs(7, [&] { found = rawReads(parent); });
    int children = 0, marked = 0;
    std::vector<double> times, checks;
    for (int run = 0; run < 7; ++run) {
        tree.BuildRoots();  // a fresh, unread root each time
        QApplication::processEvents();
        TTreeNode* root = tree.Items()->GetFirstNode();
        const auto start = std::chrono::steady_clock::now();
        tree.Expand(root);
        QApplication::processEvents();  // the view lays out and paints the new rows
        const auto shown = std::chrono::steady_clock::now();
        tree.FinishLinkChecks();
        times.push_back(std::chrono::duration<double, std::milli>(shown - start).count());
        checks.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - shown).count());
        children = root->Count();
        marked = 0;
        for (TTreeNode* c = root->getFirstChild(); c; c = c->getNextSibling())
            marked += c->HasChildren() ? 1 : 0;
    }
    std::sort(times.begin(), times.end());
    std::sort(checks.begin(), checks.end());
    const double expansion = times[times.size() / 2], rest = checks[checks.size() / 2];
    std::printf("  raw reads %8.1f ms   expansion %8.1f ms   ratio %.2f (target <= %.2f)\n", baseline, expansion,
                expansion / baseline, target);
    std::printf("  then the checks of leaves while the tree rests %6.1f ms (to rest %.2f of the raw reads)\n", rest,
                (expansion + rest) / baseline);
    const int wanted = expectButtons ? count : 0;
    if (children != count || marked != wanted || found != wanted)
        std::printf("  wrong result: %d children, %d with expand button, raw found %d\n", children, marked, found);
    bench::restoreHostDrives();  // leaves the directory, which goes before the next start
}

int run(const char* what) { return std::system(what); }

// A btrfs image in a file, loop-mounted on a directory of the temporary one; empty where the
// machine has no mkfs.btrfs or allows no mount.
class BtrfsImage {
public:
    BtrfsImage()
    {
        image_ = tmp_.path() + "/btrfs.img";
        mountPoint_ = tmp_.path() + "/mnt";
        ::mkdir(mountPoint_.c_str(), 0755);
        const std::string make = "truncate -s 1G '" + image_ + "' && mkfs.btrfs -q '" + image_ + "' >/dev/null 2>&1";
        const std::string mount = "mount -o loop '" + image_ + "' '" + mountPoint_ + "' >/dev/null 2>&1";
        mounted_ = run(make.c_str()) == 0 && run(mount.c_str()) == 0;
    }
    ~BtrfsImage()
    {
        if (mounted_)
            run(("umount '" + mountPoint_ + "' >/dev/null 2>&1").c_str());
    }
    bool mounted() const { return mounted_; }
    const std::string& path() const { return mountPoint_; }

private:
    bench::TempDir tmp_;
    std::string image_, mountPoint_;
    bool mounted_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int flatCount = count / 2, files = 50;
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);

    {
        bench::TempDir tmp;
        makeChildren(tmp.path(), count, 0);
        std::printf("directory tree: expanding a directory of %d subdirectories, each holding one\n", count);
        measure(tmp.path(), count, true, 2.0);
    }
    {
        bench::TempDir tmp;
        makeChildren(tmp.path(), flatCount, files);
        std::printf("directory tree: expanding a directory of %d subdirectories of %d files each, on %s\n", flatCount,
                    files, fileSystemName(tmp.path()));
        measure(tmp.path(), flatCount, false, 0.6);
    }
    {
        BtrfsImage btrfs;
        if (!btrfs.mounted()) {
            std::printf("directory tree: the same on btrfs skipped: no loop-mounted btrfs image here\n");
        } else {
            makeChildren(btrfs.path(), flatCount, files);
            std::printf("directory tree: the same on %s (no subdirectory count)\n", fileSystemName(btrfs.path()));
            measure(btrfs.path(), flatCount, false, 1.25);
        }
    }

    if (const int flatFiles = argc > 2 ? std::atoi(argv[2]) : 1000000; flatFiles > 0) {
        bench::TempDir tmp;
        ::mkdir((tmp.path() + "/Klein").c_str(), 0755);
        const std::string flat = tmp.path() + "/Flach";
        ::mkdir(flat.c_str(), 0755);
        char name[512];
        for (int i = 0; i < flatFiles; ++i) {
            std::snprintf(name, sizeof name, "%s/f%07d", flat.c_str(), i);
            ::close(::open(name, O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
        }
        bench::useAsDriveC(tmp.path());
        Tdirtree tree;
        tree.setProbeByLinkCount(true);
        tree.show();
        QElapsedTimer clock, sinceTick;
        double longest = 0, idleLongest = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        const auto runFor = [&](const std::function<bool()>& done, int limitMs) {
            clock.start();
            sinceTick.start();
            longest = 0;
            tick.start();
            while (!done() && clock.elapsed() < limitMs)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            tick.stop();
            return clock.nsecsElapsed() / 1e6;
        };
        runFor([] { return false; }, 300);
        idleLongest = longest;
        TTreeNode* root = tree.Items()->GetFirstNode();
        tree.Expand(root);  // Flach is a leaf by its count: read later for links to folders
        const double ms = runFor([&] { return !tree.LinkChecksPending(); }, 60000);
        std::printf("directory tree: a flat folder of %d files read for links to folders while the tree rests\n",
                    flatFiles);
        std::printf("  done in %.0f ms; longest event-loop pause %.1f ms (target <= 16), idle %.1f ms\n", ms, longest,
                    idleLongest);
        bench::restoreHostDrives();
    }

    Tdirtree host;
    host.setReadOnStart(false);
    host.show();
    const double roots = bench::medianMs(7, [&] { host.BuildRoots(); });
    std::printf("building the roots of this machine: %d drives in %.2f ms\n", host.Items()->TopCount(), roots);
    return 0;
}
