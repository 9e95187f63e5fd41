// Reading a directory of 100 000 files into the file list (scan, sort, model), against a plain
// readdir plus std::sort of the same names, measured in the same run; the list shown with and
// without its time column (sorted by name: the times of the rows in view), and every time read
// for a sort by time against a plain statx loop; then the memory the list holds for a directory
// of 1 000 000 files, against the bytes of their names.
// Arguments: the number of files for the speed, then for the memory (0 leaves it out).
#include "BenchSupport.h"
#include "platform/FileSystem.h"
#include "lists/FileListBox.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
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

// Fills a directory with `count` empty files of mixed case and widths, so the sort has real work.
void makeFiles(const std::string& dir, int count)
{
    char name[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "%s_%07d.%s", (i % 3 == 0) ? "Bild" : (i % 3 == 1) ? "brief" : "NOTIZ",
                      static_cast<int>(i * 7919LL % count), (i % 2) ? "txt" : "JPG");
        ::close(::open((dir + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    }
}

// One statx of each name for its modification time, as a plain program would.
std::int64_t statxAll(const std::string& dir, const std::vector<std::string>& names)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::int64_t sum = 0;
    struct statx sx {};
    for (const std::string& n : names)
        if (::statx(fd, n.c_str(), AT_STATX_SYNC_AS_STAT, STATX_MTIME, &sx) == 0)
            sum += sx.stx_mtime.tv_sec;
    ::close(fd);
    return sum;
}

// The list shown as in the window, read again and drawn, with the time column on or off; then
// the full read of the times for a sort by time beside a plain statx loop.
void measureTimeColumn(const std::string& dir, int count)
{
    std::printf("time column: %d files\n", count);
    lists::FileListBox plain, timed;
    for (lists::FileListBox* list : {&plain, &timed}) {
        list->setCollator(texts::NameCollator(QLocale(QStringLiteral("de_DE"))));
        list->resize(177, 394);
        list->show();
    }
    timed.setShowTimes(true);
    QApplication::processEvents();
    const auto readAndDraw = [](lists::FileListBox& list) {
        list.reread();
        list.viewport()->repaint();
    };
    const std::vector<double> shown =
        bench::alternatingMediansMs({[&] { readAndDraw(plain); }, [&] { readAndDraw(timed); }});
    std::printf("  listing and drawing, by name: plain %8.1f ms   with times %8.1f ms   ratio %.2f (target <= 1.3)\n",
                shown[0], shown[1], shown[1] / shown[0]);

    const std::vector<std::string> names = readdirAndSort(dir);
    auto& times = static_cast<const lists::FileListModel*>(timed.model())->times();
    const std::vector<double> read = bench::alternatingMediansMs(
        {[&] { statxAll(dir, names); },
         [&] {
             times.forget();
             times.readAll(timed.listing(), timed.directoryHandle(), {});
         },
         [&] {
             times.forget();
             timed.sortBy(lists::FileSortKey::Time, Qt::DescendingOrder);
             timed.sortBy(lists::FileSortKey::Name, Qt::AscendingOrder);
         }});
    std::printf("  every time read: statx loop %8.1f ms   the list's read %8.1f ms   ratio %.2f (target <= 1.2)\n",
                read[0], read[1], read[1] / read[0]);
    std::printf("  (two clicks, \"Geändert\" then \"Name\": every time read, sorted both ways, shown: %.1f ms)\n", read[2]);
    if (times.lookedCount() != static_cast<std::size_t>(count))
        std::printf("  wrong count of times %zu\n", times.lookedCount());
}

// Bytes the heap has handed out and not taken back.
std::size_t heapInUse()
{
    return mallinfo2().uordblks + mallinfo2().hblkhd;
}

double mb(std::size_t bytes)
{
    return static_cast<double>(bytes) / 1e6;
}

// The memory the list holds for the files of `dir`, from the heap and from its own count.
void measureMemory(const std::string& dir, int count)
{
    bench::useAsDriveC(dir);
    lists::FileListBox list;
    list.setCollator(texts::NameCollator(QLocale(QStringLiteral("de_DE"))));
    malloc_trim(0);
    const std::size_t before = heapInUse();
    list.reread();
    malloc_trim(0);
    const std::size_t heap = heapInUse() - before;
    const lists::FileListing& listing = list.listing();
    const std::size_t names = listing.nameBytes();
    const std::size_t target = 2 * names + listing.size() * (sizeof(void*) + sizeof(platform::FileIdentity));
    std::printf("file list memory: %zu files, names %.1f MB\n", listing.size(), mb(names));
    std::printf("  held by the list %.1f MB (heap grew %.1f MB), %.1f bytes a name   target <= %.1f MB "
                "(2x names + %zu bytes a name)   %s\n",
                mb(listing.heldBytes()), mb(heap), static_cast<double>(heap) / static_cast<double>(listing.size()),
                mb(target), sizeof(void*) + sizeof(platform::FileIdentity), heap <= target ? "met" : "MISSED");
    if (static_cast<int>(listing.size()) != count)
        std::printf("  wrong count %zu\n", listing.size());
}

}  // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int memoryCount = argc > 2 ? std::atoi(argv[2]) : 1000000;
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);

    bench::TempDir tmp;
    makeFiles(tmp.path(), count);
    bench::useAsDriveC(tmp.path());

    std::printf("file list: %d files\n", count);
    for (const char* locale : {"C", "de_DE"}) {
        lists::FileListBox list;
        list.setCollator(texts::NameCollator(QLocale(QString::fromLatin1(locale))));
        const std::vector<double> ms =
            bench::alternatingMediansMs({[&] { readdirAndSort(tmp.path()); }, [&] { list.reread(); }});
        const double baseline = ms[0];
        const double ours = ms[1];
        std::printf("  locale %-6s readdir+sort %8.1f ms   file list %8.1f ms   ratio %.2f (target <= 1.25)\n",
                    locale, baseline, ours, ours / baseline);
        if (list.count() != count)
            std::printf("  wrong count %d\n", list.count());
    }
    measureTimeColumn(tmp.path(), count);
    bench::restoreHostDrives();

    if (memoryCount > 0) {
        bench::TempDir many;
        makeFiles(many.path(), memoryCount);
        measureMemory(many.path(), memoryCount);
        bench::restoreHostDrives();
    }
    return 0;
}
