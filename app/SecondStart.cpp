#include "SecondStart.h"

#include "FileDrop.h"
#include "HauptPrg.h"
#include "NamedFiles.h"
#include "platform/Errors.h"
#include "platform/InstanceChannel.h"
#include "ui/EventGuard.h"

#include <QWidget>
#include <filesystem>

#ifdef Q_OS_WIN
#include <QWinEventNotifier>
#include <windows.h>
#else
#include <QSocketNotifier>
#endif

namespace app {

namespace {

constexpr char kMessageStart[] = "Stempelix 1";

// The name as the running window, in another current directory, can follow it.
std::string absoluteName(const std::string& name)
{
    std::error_code failed;
#ifdef Q_OS_WIN
    const std::filesystem::path path(std::u8string(name.begin(), name.end()));
    const std::u8string absolute = std::filesystem::absolute(path, failed).u8string();
    return failed ? name : std::string(absolute.begin(), absolute.end());
#else
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(name), failed);
    return failed ? name : absolute.string();
#endif
}

}  // namespace

std::string messageOfNames(const std::vector<std::string>& names)
{
    std::string message(kMessageStart, sizeof kMessageStart);  // with its zero byte
    for (const std::string& name : names) {
        message += absoluteName(name);
        message.push_back('\0');
    }
    return message;
}

std::vector<std::string> namesOfMessage(const std::string& message)
{
    std::vector<std::string> names;
    if (message.compare(0, sizeof kMessageStart, std::string(kMessageStart, sizeof kMessageStart)) != 0)
        return names;
    std::size_t at = sizeof kMessageStart;
    while (at < message.size()) {
        const std::size_t end = message.find('\0', at);
        if (end == std::string::npos)
            return {};  // cut short: nothing of it is taken
        if (end > at)
            names.push_back(message.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

bool SecondStart::handOver(const std::vector<std::string>& names, const std::string& channelName)
{
    channel_ = std::make_unique<platform::InstanceChannel>();
    const std::string message = messageOfNames(names);
    // Whoever listens first serves: a start that loses the race to listen hands over to the winner.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!names.empty() && platform::InstanceChannel::send(channelName, message) == 0)
            return true;
        const int listened = channel_->listen(channelName);
        if (listened == 0 || listened != platform::error::AddressInUse || names.empty())
            break;
    }
    if (!channel_->isListening())
        channel_.reset();
    return false;
}

std::unique_ptr<platform::InstanceChannel> SecondStart::serving()
{
    return std::move(channel_);
}

NamesFromLaterStarts::NamesFromLaterStarts(THauptForm& form, std::unique_ptr<platform::InstanceChannel> channel)
    : QObject(&form), form_(form), channel_(std::move(channel))
{
    gather_.setParent(this);  // among the object's children, as its other timers and notifiers
    gather_.setSingleShot(true);
    connect(&gather_, &QTimer::timeout, this, [this] { deliver(); });
#ifdef Q_OS_WIN
    eventNotifier_ = new QWinEventNotifier(reinterpret_cast<HANDLE>(channel_->waitHandle()), this);
    connect(eventNotifier_, &QWinEventNotifier::activated, this, [this] { receive(); });
#else
    socketNotifier_ = new QSocketNotifier(static_cast<qintptr>(channel_->waitHandle()), QSocketNotifier::Read, this);
    connect(socketNotifier_, &QSocketNotifier::activated, this, [this] { receive(); });
#endif
}

NamesFromLaterStarts::~NamesFromLaterStarts() = default;

void NamesFromLaterStarts::receive()
{
    std::string message;
    bool arrived = false;
    // Every start waiting now; each one's answer lets it end.
    for (int i = 0; i < 64 && channel_->receive(message) == 0 && !message.empty(); ++i) {
        for (std::string& name : namesOfMessage(message))
            pending_.push_back(std::move(name));
        arrived = true;
    }
    if (arrived)
        gather_.start(kGatherMs);
}

void NamesFromLaterStarts::deliver()
{
    if (pending_.empty())
        return;
    // While a command, its undo or a dialog runs, the names wait for it to end.
    if (FileDrop::windowBusy()) {
        gather_.start(kBusyRetryMs);
        return;
    }
    const std::vector<std::string> names = std::exchange(pending_, {});
    if (form_.isMinimized())
        form_.showNormal();
    form_.raise();
    form_.activateWindow();
    ui::guarded(&form_, [&] { form_.OpenNamedFiles(resolveNamedFiles(names)); });
}

}  // namespace app
