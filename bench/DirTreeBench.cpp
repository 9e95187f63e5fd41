// Expanding a directory of 10 000 subdirectories, each holding one subdirectory, so that every
// child is probed: the tree against a raw loop doing the same reads (the parent's entries, then
// each child until its first directory), measured in the same run. Then building the roots of
// this machine's drives.
#include "BenchSupport.h"
#include "dirtree/Tdirtree.h"
#include "platform/FileSystem.h"

#include <QApplication>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace dirtree;

namespace {

// The reads an expansion cannot do without: the parent's entries, then each child until its
// first subdirectory.
int rawReads(const std::string& parent)
{
    int withSubdirectory = 0;
    for (const std::string& name : bench::subdirectories(parent))
        withSubdirectory += bench::hasSubdirectory(parent + "/" + name) ? 1 : 0;
    return withSubdirectory;
}

}  // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);

    bench::TempDir tmp;
    char name[64];
    for (int i = 0; i < count; ++i) {
        // Mixed case, so that sorting and the upper-case node paths have real work.
        std::snprintf(name, sizeof name, "/%s_%05d", (i % 2) ? "Ordner" : "daten", (i * 7919) % count);
        const std::string child = tmp.path() + name;
        ::mkdir(child.c_str(), 0755);
        ::mkdir((child + "/Inhalt").c_str(), 0755);
    }
    bench::useAsDriveC(tmp.path());

    std::printf("directory tree: expanding a directory of %d subdirectories, each probed\n", count);
    Tdirtree tree;
    tree.SetDirType(dirTypeOf({dtReadonly, dtHidden, dtSystem, dtArchive, dtNormal, dtAll}));
    tree.resize(300, 600);
    tree.show();  // builds the roots
    QApplication::processEvents();

    rawReads(tmp.path());  // warm the directory cache for both
    int found = 0;
    const double baseline = bench::medianMs(7, [&] { found = rawReads(tmp.path()); });
    int children = 0, marked = 0;
    std::vector<double> times;
    for (int run = 0; run < 7; ++run) {
        tree.BuildRoots();  // a fresh, unread root each time
        QApplication::processEvents();
        TTreeNode* root = tree.Items()->GetFirstNode();
        const auto start = std::chrono::steady_clock::now();
        tree.Expand(root);
        QApplication::processEvents();  // the view lays out and paints the new rows
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        children = root->Count();
        marked = 0;
        for (TTreeNode* c = root->getFirstChild(); c; c = c->getNextSibling())
            marked += c->HasChildren() ? 1 : 0;
    }
    std::sort(times.begin(), times.end());
    const double expansion = times[times.size() / 2];
    std::printf("  raw reads %8.1f ms   expansion %8.1f ms   ratio %.2f (target <= 2)\n", baseline, expansion,
                expansion / baseline);
    if (children != count || marked != count || found != count)
        std::printf("  wrong result: %d children, %d with expand button, raw found %d\n", children, marked, found);

    bench::restoreHostDrives();
    Tdirtree host;
    host.setReadOnStart(false);
    host.show();
    const double roots = bench::medianMs(7, [&] { host.BuildRoots(); });
    std::printf("building the roots of this machine: %d drives in %.2f ms\n", host.Items()->TopCount(), roots);
    return 0;
}
