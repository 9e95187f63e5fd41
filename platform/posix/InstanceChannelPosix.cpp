#include "InstanceChannel.h"

#include "Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <utility>

namespace platform {

struct InstanceChannel::Pending {};

namespace {

// An address in the abstract namespace: a leading zero byte, then the name; no file exists.
socklen_t abstractAddress(const std::string& name, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    const std::size_t length = std::min(name.size(), sizeof(address.sun_path) - 1);
    name.copy(address.sun_path + 1, length);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

bool peerIsThisUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

// Waits up to `milliseconds` for `fd` to turn readable or writable.
bool waitFor(int fd, short events, int milliseconds)
{
    pollfd p{fd, events, 0};
    int n;
    while ((n = ::poll(&p, 1, milliseconds)) < 0 && errno == EINTR) {
    }
    return n > 0;
}

}  // namespace

InstanceChannel::InstanceChannel() = default;

InstanceChannel::~InstanceChannel()
{
    close();
}

std::string InstanceChannel::nameForThisUser()
{
    // The user's graphical session is the display its windows go to.
    std::string session;
    if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland && *wayland)
        session = std::string("wayland:") + wayland;
    else if (const char* x = std::getenv("DISPLAY"); x && *x)
        session = std::string("x:") + x;
    return "org.stempelix.Stempelix." + std::to_string(::getuid()) + "." + session;
}

void InstanceChannel::close()
{
    if (handle_ != kNone)
        ::close(static_cast<int>(std::exchange(handle_, kNone)));
}

int InstanceChannel::listen(const std::string& name)
{
    close();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    sockaddr_un address;
    const socklen_t length = abstractAddress(name, address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 16) != 0) {
        const int err = errno;
        ::close(fd);
        return err == EADDRINUSE ? error::AddressInUse : err;
    }
    handle_ = fd;
    return 0;
}

std::intptr_t InstanceChannel::waitHandle() const
{
    return handle_;
}

int InstanceChannel::receive(std::string& message)
{
    message.clear();
    if (handle_ == kNone)
        return error::BadHandle;
    const int client = ::accept4(static_cast<int>(handle_), nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED ? 0 : errno;
    if (!peerIsThisUser(client)) {
        ::close(client);
        return 0;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    std::string received;
    char buffer[4096];
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !waitFor(client, POLLIN, static_cast<int>(left.count()))) {
            received.clear();  // too slow: dropped
            break;
        }
        const ssize_t n = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        received.append(buffer, static_cast<std::size_t>(n));
        if (received.size() > kMessageLimit) {
            received.clear();
            break;
        }
    }
    // One byte back tells the client that the whole message arrived.
    if (!received.empty())
        (void)::send(client, "\1", 1, MSG_NOSIGNAL);
    ::close(client);
    message = std::move(received);
    return 0;
}

int InstanceChannel::send(const std::string& name, const std::string& message)
{
    if (message.empty() || message.size() > kMessageLimit)
        return error::InvalidArgument;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    sockaddr_un address;
    const socklen_t length = abstractAddress(name, address);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        const int err = errno;
        ::close(fd);
        return err == ECONNREFUSED || err == ENOENT ? error::NotFound : err;
    }
    // Another user's program in the same place never gets our names.
    if (!peerIsThisUser(fd)) {
        ::close(fd);
        return error::AccessDenied;
    }
    int result = 0;
    for (std::size_t done = 0; done < message.size();) {
        const ssize_t n = ::send(fd, message.data() + done, message.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result = errno;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (result == 0) {
        ::shutdown(fd, SHUT_WR);
        char answer = 0;
        // A server that stops answering counts as none.
        if (!waitFor(fd, POLLIN, 5000) || ::recv(fd, &answer, 1, 0) != 1 || answer != '\1')
            result = error::NotFound;
    }
    ::close(fd);
    return result;
}

}  // namespace platform
