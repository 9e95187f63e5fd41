// Start-up of the real executable to its shown main window, on a private Xvfb, against an empty
// Qt window of the same size (bench_empty_window) started the same way, in the same run. A start
// is timed from the spawn to the last change of the window's picture: the window is mapped,
// painted, and then looked at until it has stayed the same for a while, so work that repaints
// the window after its first frame (the tree filling in) is counted. Both programs take turns;
// the medians are compared. Then the same start beside big flat sibling directories against the
// same start without them.
// Usage: bench_startup [--starts N]   (the private Xvfb picks a free display itself: -displayfd)
#include "BenchSupport.h"
#include "lists/FileListBox.h"

#include <QApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& environment)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    // Their output (Qt's notes on a bare environment, the server's log) is not the benchmark's.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = ::posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    return failed ? -1 : pid;
}

// Ends the program; the result is the processor time it used, in milliseconds.
double stop(pid_t pid)
{
    ::kill(pid, SIGKILL);
    rusage usage{};
    ::wait4(pid, nullptr, 0, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The environment of both programs: ours, pointed at the private display, Qt on X11.
std::vector<std::string> childEnvironment(const std::string& display)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
            entry.rfind("QT_QPA_PLATFORM=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("DISPLAY=" + display);
    return env;
}

class XcbDisplay {
public:
    explicit XcbDisplay(const std::string& name)
    {
        for (int i = 0; i < 200; ++i) {
            c_ = xcb_connect(name.c_str(), nullptr);
            if (!xcb_connection_has_error(c_))
                break;
            xcb_disconnect(c_);
            c_ = nullptr;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!c_)
            throw std::runtime_error("cannot connect to " + name);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        // The pointer starts in the middle of the screen, over a button of the main window,
        // whose hover look would then come as a frame of its own: put it in a corner outside.
        xcb_warp_pointer(c_, XCB_NONE, root_, 0, 0, 0, 0, 1000, 750);
        xcb_flush(c_);
    }
    ~XcbDisplay() { xcb_disconnect(c_); }
    XcbDisplay(const XcbDisplay&) = delete;
    XcbDisplay& operator=(const XcbDisplay&) = delete;

    // The next top-level window mapped before the deadline.
    std::optional<xcb_window_t> waitForMap(Clock::time_point deadline)
    {
        while (Clock::now() < deadline) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                const bool mapped = (e->response_type & 0x7F) == XCB_MAP_NOTIFY;
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(e);
                const bool topLevel = mapped && map->event == root_ && !map->override_redirect;
                const xcb_window_t window = map->window;
                std::free(e);
                if (topLevel)
                    return window;
            }
            pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
            ::poll(&p, 1, 5);
        }
        return std::nullopt;
    }

    // The window's picture, or empty when it cannot be read (not viewable).
    std::string picture(xcb_window_t window, int x, int y, int width, int height)
    {
        xcb_get_image_reply_t* r = xcb_get_image_reply(
            c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, x, y, width, height, ~0u), nullptr);
        if (!r)
            return {};
        std::string bytes(reinterpret_cast<const char*>(xcb_get_image_data(r)), xcb_get_image_data_length(r));
        std::free(r);
        return bytes;
    }

    void drainEvents()
    {
        xcb_aux_sync();
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_))
            std::free(e);
    }

private:
    void xcb_aux_sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
};

struct Start {
    double mappedMs = 0, paintedMs = 0, settledMs = 0;
    double cpuMs = 0;  // the program's processor time until it was ended, at rest
};

// One start: spawn, wait for the window, its first frame, then for its picture to rest.
std::optional<Start> timeOneStart(XcbDisplay& display, const std::vector<std::string>& command,
                                  const std::vector<std::string>& env)
{
    constexpr int kWidth = 634, kHeight = 394;
    // A spot of plain window background in both windows: right of Stempelix's buttons, below them.
    constexpr int kSpotX = 620, kSpotY = 380;
    constexpr auto kRest = std::chrono::milliseconds(300);
    display.drainEvents();
    const auto start = Clock::now();
    const pid_t pid = spawn(command, env);
    if (pid < 0)
        return std::nullopt;
    const auto deadline = start + std::chrono::seconds(20);
    const std::optional<xcb_window_t> window = display.waitForMap(deadline);
    if (!window) {
        stop(pid);
        return std::nullopt;
    }
    Start s;
    s.mappedMs = msSince(start, Clock::now());
    // The root is black (-br) and Qt leaves a new window's background alone, so the spot stays
    // black until the first frame arrives.
    const std::string black(4, '\0');
    while (Clock::now() < deadline && display.picture(*window, kSpotX, kSpotY, 1, 1) == black)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    s.paintedMs = msSince(start, Clock::now());
    std::string last = display.picture(*window, 0, 0, kWidth, kHeight);
    auto changed = Clock::now();
    s.settledMs = msSince(start, changed);
    while (Clock::now() - changed < kRest && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::string now = display.picture(*window, 0, 0, kWidth, kHeight);
        const auto at = Clock::now();
        if (now != last) {
            last = std::move(now);
            changed = at;
            s.settledMs = msSince(start, at);
        }
    }
    s.cpuMs = stop(pid);
    return s;
}

// The file list's own reading of a folder, as bench_file_list measures it: the widget's whole
// pass (scan, sort keys, model) without a window.
void readFileList(const std::string& dir)
{
    bench::useAsDriveC(dir);
    lists::FileListBox list;
    list.reread();
    bench::restoreHostDrives();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Starts a private Xvfb on a display it picks itself and tells through a pipe (-displayfd), so
// that no other server's number is ever guessed at. The display's name, empty on failure.
std::string startXvfb(pid_t& xvfb)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);  // dup2 clears close-on-exec
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-br", nullptr};
    const int failed = ::posix_spawnp(&xvfb, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string number;
    char c;
    while (!failed && ::read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number.push_back(c);
    ::close(pipeFds[0]);
    if (failed || number.empty())
        return {};
    return ":" + number;
}

}  // namespace

int main(int argc, char** argv)
{
    // The file list's reading is measured in this process, without a display.
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    int starts = 11;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--starts") == 0)
            starts = std::max(1, std::atoi(argv[i + 1]));
    // Both programs lie beside this one in the build directory.
    const std::filesystem::path here = std::filesystem::canonical("/proc/self/exe").parent_path();
    const std::string stempelix = (here / "Stempelix").string();
    const std::vector<std::string> empty{(here / "bench_empty_window").string()};
    const std::vector<std::string> sameWidgets{(here / "bench_empty_window").string(), "--same-widgets"};
    const std::vector<std::string> ours{stempelix};

    pid_t xvfb = -1;
    const std::string display = startXvfb(xvfb);
    if (display.empty()) {
        std::fprintf(stderr, "cannot start Xvfb\n");
        if (xvfb > 0) {
            ::kill(xvfb, SIGTERM);
            ::waitpid(xvfb, nullptr, 0);
        }
        return 1;
    }
    int result = 0;
    {
        // The start directory, the same for both: a few files for the list to show. It lies two
        // levels down, in "Eltern", so that a second tree can put big flat siblings beside that.
        bench::TempDir quiet, crowded;
        const auto makeStart = [](const std::string& base) {
            const std::string dir = base + "/Eltern/Start";
            std::filesystem::create_directories(dir);
            for (const char* name : {"Brief an Anna.txt", "Rechnung_2024.pdf", "\xc3\x84pfel.jpg", "notizen.md",
                                     "Urlaub 01.jpg", "Urlaub 02.jpg", "zeitplan.ods", "README"})
                ::close(::open((dir + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
            return dir;
        };
        const std::string quietStart = makeStart(quiet.path()), crowdedStart = makeStart(crowded.path());
        // A start folder of 100 000 files, beside nothing big.
        bench::TempDir full;
        const std::string fullStart = makeStart(full.path());
        for (int i = 0; i < 100000; ++i)
            ::close(::open((fullStart + "/bild_" + std::to_string(i) + ".jpg").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
        // Beside the start directory's parent: directories of 100 000, 100 000 and 50 000 files and
        // no subdirectory, which a probe that reads must read whole.
        for (const auto& [name, files] : {std::pair{"Archiv", 100000}, std::pair{"Bilder", 100000}, std::pair{"Scans", 50000}}) {
            const std::string dir = crowded.path() + "/" + name;
            ::mkdir(dir.c_str(), 0755);
            for (int i = 0; i < files; ++i)
                ::close(::open((dir + "/f" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
        }
        const auto env = childEnvironment(display);
        try {
            XcbDisplay x(display);
            // One start of each to warm the file caches, then the measured ones, taking turns.
            using Command = std::vector<std::string>;
            const auto compare = [&](const Command& exeA, const std::string& dirA, const Command& exeB,
                                     const std::string& dirB, std::vector<Start>& a, std::vector<Start>& b) {
                for (int warm = 0; warm < 2; ++warm) {
                    if (::chdir((warm ? dirB : dirA).c_str()) != 0)
                        throw std::runtime_error("cannot enter the start directory");
                    timeOneStart(x, warm ? exeB : exeA, env);
                }
                for (int i = 0; i < starts; ++i) {
                    for (int k = 0; k < 2; ++k) {
                        const bool firstNow = (i + k) % 2 == 0;
                        if (::chdir((firstNow ? dirA : dirB).c_str()) != 0)
                            throw std::runtime_error("cannot enter the start directory");
                        const Command& exe = firstNow ? exeA : exeB;
                        const auto s = timeOneStart(x, exe, env);
                        if (!s)
                            throw std::runtime_error("no window from " + exe.front());
                        (firstNow ? a : b).push_back(*s);
                    }
                }
            };
            const auto medians = [](const std::vector<Start>& v, double Start::*field) {
                std::vector<double> values;
                for (const Start& s : v)
                    values.push_back(s.*field);
                return median(values);
            };
            const auto table = [&](const char* labelA, const std::vector<Start>& a, const char* labelB,
                                   const std::vector<Start>& b) {
                std::printf("                           mapped   first frame   at rest   processor time\n");
                for (const auto& [label, v] : {std::pair{labelA, &a}, std::pair{labelB, &b}})
                    std::printf("  %-22s %8.1f ms %10.1f ms %8.1f ms %10.1f ms\n", label, medians(*v, &Start::mappedMs),
                                medians(*v, &Start::paintedMs), medians(*v, &Start::settledMs), medians(*v, &Start::cpuMs));
            };

            std::vector<Start> program, baseline;
            compare(ours, quietStart, empty, quietStart, program, baseline);
            std::printf("start-up to the shown main window, median of %d starts on %s\n", starts, display.c_str());
            table("empty Qt window", baseline, "Stempelix", program);
            std::printf("  ratio at rest %.2f, first frame %.2f, processor time %.2f\n",
                        medians(program, &Start::settledMs) / medians(baseline, &Start::settledMs),
                        medians(program, &Start::paintedMs) / medians(baseline, &Start::paintedMs),
                        medians(program, &Start::cpuMs) / medians(baseline, &Start::cpuMs));

            // The fair anchor: a window with the same kinds of widgets.
            std::vector<Start> program2, same;
            compare(ours, quietStart, sameWidgets, quietStart, program2, same);
            std::printf("the same against a Qt window with the same kinds of widgets, median of %d\n", starts);
            table("same-widgets window", same, "Stempelix", program2);
            std::printf("  ratio at rest %.2f (target <= 1.1), first frame %.2f, processor time %.2f; "
                        "the same-widgets window is %.2f the empty one at rest\n",
                        medians(program2, &Start::settledMs) / medians(same, &Start::settledMs),
                        medians(program2, &Start::paintedMs) / medians(same, &Start::paintedMs),
                        medians(program2, &Start::cpuMs) / medians(same, &Start::cpuMs),
                        medians(same, &Start::settledMs) / medians(baseline, &Start::settledMs));

            // Started in a folder of 100 000 files: the small start plus one reading of the names.
            std::vector<Start> inFull, inSmall;
            compare(ours, fullStart, ours, quietStart, inFull, inSmall);
            const double listRead = bench::medianMs(5, [&] { readFileList(fullStart); });
            const double extra = medians(inFull, &Start::paintedMs) - medians(inSmall, &Start::paintedMs);
            std::printf("started in a folder of 100 000 files, median of %d\n", starts);
            table("in a small folder", inSmall, "in 100 000 files", inFull);
            std::printf("  first frame %+.1f ms later; the file list's own reading of those names %.1f ms: "
                        "%.2f of it (target <= 1.2)\n",
                        extra, listRead, extra / listRead);

            std::vector<Start> beside, without;
            compare(ours, crowdedStart, ours, quietStart, beside, without);
            std::printf("the same start beside big flat siblings (100 000, 100 000 and 50 000 files), median of %d\n",
                        starts);
            table("without them", without, "beside them", beside);
            std::printf("  at rest %+.0f %% (target within 10 %%), processor time %+.0f %% (target within 20 %%; the leaves read "
                        "for links to folders in slices while the window rests)\n",
                        100.0 * (medians(beside, &Start::settledMs) / medians(without, &Start::settledMs) - 1.0),
                        100.0 * (medians(beside, &Start::cpuMs) / medians(without, &Start::cpuMs) - 1.0));
            if (::chdir("/") != 0)
                result = 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            result = 1;
        }
    }
    ::kill(xvfb, SIGTERM);
    ::waitpid(xvfb, nullptr, 0);
    return result;
}
