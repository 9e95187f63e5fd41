// A click on a name in the main window's file list, to the selection drawn: in a list of
// 1 000 000 names against one of 100, both in the real window, measured in the same run, taking
// turns. A click is timed from the press to the end of the repaint it caused.
// Usage: bench_file_click [NAMES]   (default 1 000 000)
#include "BenchSupport.h"
#include "app/HauptPrg.h"
#include "lists/DirectoryList.h"
#include "lists/FileListBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStyleHints>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void makeFiles(const std::string& dir, int count)
{
    ::mkdir(dir.c_str(), 0755);
    char name[512];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "%s/%s_%07d.jpg", dir.c_str(), (i % 2) ? "Bild" : "urlaub", i);
        ::close(::open(name, O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    }
}

// Clicks the rows in view in turn: each click's time from the press to its repaint done;
// `allFirst`: every name selected (Ctrl+A) before each click.
std::vector<double> clickTimes(lists::FileListBox& list, int clicks, bool allFirst = false)
{
    std::vector<double> ms;
    QCoreApplication::processEvents();
    const int rowHeight = std::max(list.sizeHintForRow(0), 1);
    const int rowsInView = std::max(list.viewport()->height() / rowHeight - 1, 2);
    for (int i = 0; i < clicks; ++i) {
        const QPoint at(20, rowHeight * (i % rowsInView) + rowHeight / 2);
        if (allFirst) {
            list.selectAll();
            QCoreApplication::processEvents();
        }
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        list.viewport()->repaint();
        QCoreApplication::processEvents();
        ms.push_back(t.nsecsElapsed() / 1e6);
        // Apart from a double click, as a user's clicks are.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() / 4);
    }
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const int many = argc > 1 ? std::atoi(argv[1]) : 1000000;
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    bench::TempDir tmp;
    makeFiles(tmp.path() + "/Klein", 100);
    makeFiles(tmp.path() + "/Gross", many);
    bench::useAsDriveC(tmp.path());
    if (::chdir((tmp.path() + "/Klein").c_str()) != 0)
        return 1;

    THauptForm form;
    form.show();
    QCoreApplication::processEvents();
    lists::FileListBox& list = *form.file1;
    std::vector<double> small, big, smallAll, bigAll;
    for (int round = 0; round < 4; ++round) {
        for (const bool large : {false, true}) {
            form.dir2->setDirectory(platform::PathForm(large ? "C:\\GROSS\\" : "C:\\KLEIN\\"));
            std::vector<double> ms = clickTimes(list, 8);
            (large ? big : small).insert((large ? big : small).end(), ms.begin(), ms.end());
            ms = clickTimes(list, 3, true);
            (large ? bigAll : smallAll).insert((large ? bigAll : smallAll).end(), ms.begin(), ms.end());
        }
    }
    const double s = median(small), b = median(big);
    std::printf("a click in the file list to its selection drawn, median of %zu clicks each\n", small.size());
    std::printf("  100 names %.2f ms   %d names %.2f ms   beyond the small list %.2f ms (target <= 50)   longest %.2f ms\n",
                s, list.count(), b, b - s, *std::max_element(big.begin(), big.end()));
    std::printf("  with every name selected before (Ctrl+A): 100 names %.2f ms   %d names %.2f ms   beyond %.2f ms\n",
                median(smallAll), list.count(), median(bigAll), median(bigAll) - median(smallAll));
    bench::restoreHostDrives();
    return 0;
}
