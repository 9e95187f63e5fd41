// Selecting a path 20 levels deep, each level holding 1 000 sibling directories: the tree's
// SetDirectory against a raw loop doing the same reads (each directory along the path whole,
// then each sibling until its first subdirectory), measured in the same run.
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

int rawReads(const std::string& root, int depth, const std::string& step)
{
    int probed = 0;
    std::string dir = root;
    for (int level = 0; level < depth; ++level) {
        for (const std::string& name : bench::subdirectories(dir)) {
            if (name != step) {
                bench::hasSubdirectory(dir + "/" + name);
                ++probed;
            }
        }
        dir += "/" + step;
    }
    bench::subdirectories(dir);
    return probed;
}

}  // namespace

int main(int argc, char** argv)
{
    const int depth = 20, siblings = argc > 1 ? std::atoi(argv[1]) : 1000;
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);

    bench::TempDir tmp;
    std::string host = tmp.path(), path = "C:\\";
    for (int level = 0; level < depth; ++level) {
        for (int i = 0; i < siblings; ++i)
            ::mkdir((host + "/Ordner" + std::to_string(i)).c_str(), 0755);
        host += "/Ordner" + std::to_string(siblings / 2);
        path += "ORDNER" + std::to_string(siblings / 2) + "\\";
    }
    bench::useAsDriveC(tmp.path());

    std::printf("directory tree: selecting a path %d levels deep, %d siblings on each level\n", depth, siblings);
    const std::string step = "Ordner" + std::to_string(siblings / 2);
    rawReads(tmp.path(), depth, step);  // warm the directory cache for both
    // By reading every sibling, as on a file system without subdirectory counts; then with the
    // link count, where each sibling is a leaf by its count and is read while the tree rests.
    // The three take turns, so that a busy machine weighs on each alike.
    std::vector<double> raw, byReading, byCount;
    bool selected = true;
    const auto select = [&](bool byLinkCount) {
        Tdirtree tree;
        tree.setProbeByLinkCount(byLinkCount);
        tree.resize(300, 600);
        tree.show();  // builds the roots
        QApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        tree.SetDirectory(path);
        QApplication::processEvents();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        selected = selected && tree.GetDirectory() == path;
        return ms;
    };
    for (int run = 0; run < 9; ++run) {
        raw.push_back(bench::medianMs(1, [&] { rawReads(tmp.path(), depth, step); }));
        byReading.push_back(select(false));
        byCount.push_back(select(true));
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double baseline = median(raw), ours = median(byReading), counted = median(byCount);
    std::printf("  raw reads %8.1f ms   SetDirectory %8.1f ms   ratio %.2f (target <= 1.3)\n", baseline, ours,
                ours / baseline);
    std::printf("  with the link count   SetDirectory %8.1f ms   ratio %.2f\n", counted, counted / baseline);
    if (!selected)
        std::printf("  the path was not selected\n");
    bench::restoreHostDrives();
    return 0;
}
