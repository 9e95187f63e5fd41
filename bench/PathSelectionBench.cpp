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
    const double baseline = bench::medianMs(5, [&] { rawReads(tmp.path(), depth, step); });
    std::vector<double> times;
    bool selected = true;
    for (int run = 0; run < 5; ++run) {
        Tdirtree tree;
        tree.resize(300, 600);
        tree.show();  // builds the roots
        QApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        tree.SetDirectory(path);
        QApplication::processEvents();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        selected = selected && tree.GetDirectory() == path;
    }
    std::sort(times.begin(), times.end());
    const double ours = times[times.size() / 2];
    std::printf("  raw reads %8.1f ms   SetDirectory %8.1f ms   ratio %.2f\n", baseline, ours, ours / baseline);
    if (!selected)
        std::printf("  the path was not selected\n");
    bench::restoreHostDrives();
    return 0;
}
