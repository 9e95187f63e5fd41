// Reading a directory of 100 000 files into the file list (scan, sort, model), against a plain
// readdir plus std::sort of the same names, measured in the same run.
#include "BenchSupport.h"
#include "platform/FileSystem.h"
#include "lists/FileListBox.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::vector<std::string> readdirAndSort(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    while (dirent* e = ::readdir(d))
        if (e->d_name[0] != '.')
            names.emplace_back(e->d_name);
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);

    bench::TempDir tmp;
    char name[64];
    for (int i = 0; i < count; ++i) {
        // Mixed case and widths, so the sort has real work.
        std::snprintf(name, sizeof name, "%s_%07d.%s", (i % 3 == 0) ? "Bild" : (i % 3 == 1) ? "brief" : "NOTIZ",
                      (i * 7919) % count, (i % 2) ? "txt" : "JPG");
        ::close(::open((tmp.path() + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    }
    bench::useAsDriveC(tmp.path());

    std::printf("file list: %d files\n", count);
    for (const char* locale : {"C", "de_DE"}) {
        lists::FileListBox list;
        list.setCollator(ui::NameCollator(QLocale(QString::fromLatin1(locale))));
        readdirAndSort(tmp.path());  // warm the directory cache for both
        // Taking turns, so that neither always runs on a machine busier than the other's.
        std::vector<double> baselines, runs;
        for (int round = 0; round < 7; ++round) {
            baselines.push_back(bench::medianMs(1, [&] { readdirAndSort(tmp.path()); }));
            runs.push_back(bench::medianMs(1, [&] { list.reread(); }));
        }
        const double baseline = median(baselines);
        const double ours = median(runs);
        std::printf("  locale %-6s readdir+sort %8.1f ms   file list %8.1f ms   ratio %.2f (target <= 2)\n", locale,
                    baseline, ours, ours / baseline);
        if (list.count() != count)
            std::printf("  wrong count %d\n", list.count());
    }
    bench::restoreHostDrives();
    return 0;
}
