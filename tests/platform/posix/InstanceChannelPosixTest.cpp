// The channel on Linux refuses another user at either end: a client of another user is never
// heard, and names are never handed to a window of another user that holds the name.
#include "platform/Errors.h"
#include "platform/InstanceChannel.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using platform::InstanceChannel;

namespace {

constexpr uid_t kOtherUser = 65534;  // nobody

std::string testChannel(const char* what)
{
    return "org.stempelix.test." + std::string(what) + "." + std::to_string(::getpid()) + "." +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Runs `child` in a process of the other user; its result is the exit code.
pid_t asOtherUser(const std::function<int()>& child)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
            ::_exit(99);
        ::_exit(child());
    }
    return pid;
}

int exitCodeOf(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InstanceChannelPosix, AnotherUsersClientIsNotHeardAndAnotherUsersServerGetsNothing)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    // Another user's start hands names to our window: refused unheard.
    {
        const std::string name = testChannel("client");
        InstanceChannel server;
        ASSERT_EQ(server.listen(name), 0);
        const pid_t client = asOtherUser([&] { return InstanceChannel::send(name, "Stempelix 1") == 0 ? 1 : 0; });
        std::string message;
        for (int i = 0; i < 100; ++i) {
            ASSERT_EQ(server.receive(message), 0);
            EXPECT_TRUE(message.empty());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(exitCodeOf(client), 0) << "the other user's start was taken";
    }
    // Another user's program holds the name: our start hands it nothing.
    {
        const std::string name = testChannel("server");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t server = asOtherUser([&] {
            InstanceChannel channel;
            if (channel.listen(name) != 0)
                return 2;
            (void)!::write(ready[1], "r", 1);
            std::string message;
            for (int i = 0; i < 100; ++i) {
                if (channel.receive(message) != 0 || !message.empty())
                    return 1;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return 0;
        });
        char r = 0;
        ASSERT_EQ(::read(ready[0], &r, 1), 1);
        EXPECT_EQ(InstanceChannel::send(name, "Stempelix 1"), platform::error::AccessDenied);
        EXPECT_EQ(exitCodeOf(server), 0);
        ::close(ready[0]);
        ::close(ready[1]);
    }
}

}  // namespace
