#pragma once
// The channel by which a second start of the program hands its names to the window that runs
// already for the same user: the first start to listen becomes the server; each later one sends
// one message and ends. Linux: a socket in the abstract namespace (no file is created), the
// peer's user checked on both ends; Windows: a named pipe of the user's session, which only that
// user may write. No Qt.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class InstanceChannel {
public:
    InstanceChannel();
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // The channel's name for this user's session (Linux: the display its windows go to; Windows:
    // the logon session): what the program uses.
    static std::string nameForThisUser();

    // Starts listening on `name`: 0, or AddressInUse when another server listens there already,
    // else an error code.
    int listen(const std::string& name);
    bool isListening() const { return handle_ != kNone; }
    void close();

    // What to wait on for a client: a descriptor that turns readable (Linux) or an event that
    // is set (Windows).
    std::intptr_t waitHandle() const;

    // Takes one client's message when one has come: 0 with the message, or 0 with `message`
    // empty when none was waiting; a client of another user is refused unheard. A message is at
    // most kMessageLimit bytes; a client that does not finish within a second is dropped.
    int receive(std::string& message);

    // Hands `message` to the server listening on `name`: 0 once it has taken all of it;
    // NotFound when none listens; AccessDenied when the one listening belongs to another user;
    // else an error code.
    static int send(const std::string& name, const std::string& message);

    static constexpr std::size_t kMessageLimit = 1u << 20;

private:
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone;
    std::intptr_t event_ = kNone;  // Windows: the event of the pending connection
    bool connected_ = false;       // Windows: a client connected already
    struct Pending;                // Windows: the connection's overlapped state, alive while it waits
    std::unique_ptr<Pending> pending_;
};

}  // namespace platform
