// The channel between a second start and the running window, on both hosts: the first to listen
// serves, a message arrives whole (zero bytes and all), nothing listening is told apart.
#include "platform/Errors.h"
#include "platform/InstanceChannel.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

using platform::InstanceChannel;
namespace error = platform::error;

namespace {

// A name no running program uses.
std::string testChannel(const char* what)
{
    return "org.stempelix.test." + std::string(what) + "." +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Waits for the next message, as the window's event loop would.
std::string nextMessage(InstanceChannel& server)
{
    std::string message;
    for (int i = 0; i < 500 && message.empty(); ++i) {
        EXPECT_EQ(server.receive(message), 0);
        if (message.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return message;
}

TEST(InstanceChannel, TheFirstToListenServesAndALaterOneIsToldSo)
{
    const std::string name = testChannel("first");
    InstanceChannel first, second;
    ASSERT_EQ(first.listen(name), 0);
    EXPECT_TRUE(first.isListening());
    EXPECT_EQ(second.listen(name), error::AddressInUse);
    EXPECT_FALSE(second.isListening());
    std::string message = "left over";
    EXPECT_EQ(first.receive(message), 0);  // nobody came
    EXPECT_TRUE(message.empty());
    first.close();
    EXPECT_EQ(second.listen(name), 0);  // gone, so the next one serves
}

TEST(InstanceChannel, MessagesArriveWholeOneAfterAnother)
{
    const std::string name = testChannel("messages");
    InstanceChannel server;
    ASSERT_EQ(server.listen(name), 0);
    const std::string messages[] = {
        std::string("Stempelix 1\0C:\\Fotos\\a.jpg\0", 27),
        std::string(100'000, 'x') + std::string("\0\xC3\xA4\0", 4),  // longer than any buffer
    };
    for (const std::string& sent : messages) {
        int result = -1;
        std::thread client([&] { result = InstanceChannel::send(name, sent); });
        EXPECT_EQ(nextMessage(server), sent);
        client.join();
        EXPECT_EQ(result, 0);
    }
}

TEST(InstanceChannel, WithNobodyListeningOrNothingToSayNothingIsSent)
{
    EXPECT_EQ(InstanceChannel::send(testChannel("nobody"), "Stempelix 1"), error::NotFound);
    const std::string name = testChannel("limits");
    InstanceChannel server;
    ASSERT_EQ(server.listen(name), 0);
    EXPECT_EQ(InstanceChannel::send(name, ""), error::InvalidArgument);
    EXPECT_EQ(InstanceChannel::send(name, std::string(InstanceChannel::kMessageLimit + 1, 'x')), error::InvalidArgument);
    std::string message;
    EXPECT_EQ(server.receive(message), 0);
    EXPECT_TRUE(message.empty());
    InstanceChannel closed;
    EXPECT_EQ(closed.receive(message), error::BadHandle);
}

TEST(InstanceChannel, TheProgramsNameIsThisUsersAndStaysTheSame)
{
    const std::string name = InstanceChannel::nameForThisUser();
    EXPECT_EQ(name.rfind("org.stempelix.Stempelix.", 0), 0u) << name;
    EXPECT_EQ(InstanceChannel::nameForThisUser(), name);
}

}  // namespace
