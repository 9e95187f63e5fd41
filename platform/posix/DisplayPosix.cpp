/*
 * Decides from the environment whether a graphical display can be used, before the toolkit is
 * started. An explicit Qt platform that needs no display server settles it at once; otherwise a
 * Wayland socket is looked for, then an X display. The reason is written only when the answer is
 * no.
 */
#include "Display.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// An unset variable and an empty one give the same result.
std::string env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// A local X display ":N" answers on /tmp/.X11-unix/XN (or its abstract twin).
bool localXServerAnswers(const std::string& display)
{
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return false;
    const std::string host = display.substr(0, colon);
    if (!host.empty() && host != "unix")
        return true;  // a remote display: the toolkit will tell
    // Drops the screen number: ":0.1" gives "0" and thus the socket X0. Without a dot the whole
    // rest is kept.
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty())
        return false;
    const std::string path = "/tmp/.X11-unix/X" + number;
    // A server may listen on only one of the two addresses, so each is tried with a fresh socket.
    for (bool abstract : {false, true}) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        std::size_t offset = abstract ? 1 : 0;
        std::memcpy(addr.sun_path + offset, path.c_str(), path.size());
        const socklen_t len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0;
        ::close(fd);
        if (ok)
            return true;
    }
    return false;
}

}  // namespace

bool displayAvailable(std::string& why)
{
    const std::string platform = env("QT_QPA_PLATFORM");
    if (!platform.empty() && platform.rfind("xcb", 0) != 0 && platform.rfind("wayland", 0) != 0)
        return true;  // offscreen, vnc and the like need no display server
    const std::string wayland = env("WAYLAND_DISPLAY");
    if (!wayland.empty() && platform.rfind("xcb", 0) != 0) {
        // A relative name such as "wayland-0" lies in the runtime directory; with "/run/user/1000"
        // it becomes "/run/user/1000/wayland-0". Only the socket's existence is tested, and when
        // it is missing the X display still gets its chance.
        const std::string socket = wayland[0] == '/' ? wayland : env("XDG_RUNTIME_DIR") + "/" + wayland;
        struct stat st {};
        if (::stat(socket.c_str(), &st) == 0)
            return true;
    }
    const std::string display = env("DISPLAY");
    if (display.empty()) {
        why = "Keine grafische Anzeige gefunden: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.";
        return false;
    }
    if (!localXServerAnswers(display)) {
        why = "Die grafische Anzeige \"" + display + "\" antwortet nicht.";
        return false;
    }
    return true;
}

bool runsUnderWine()
{
    return false;
}

}  // namespace platform
