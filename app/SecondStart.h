#pragma once
// One window per user: a start with names while the program runs already hands them to the
// running window and ends; that window takes the names of every such start arriving within
// 300 ms together, waits while a command runs, then selects them as a start with them does.
// The first start to listen serves; a start without names opens a window of its own as ever.

#include <QObject>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

class THauptForm;
class QSocketNotifier;
class QWinEventNotifier;

namespace platform {
class InstanceChannel;
}

namespace app {

// The names of a start as one message, each made absolute from the start's own current
// directory, and back.
std::string messageOfNames(const std::vector<std::string>& names);
std::vector<std::string> namesOfMessage(const std::string& message);

// How a start goes on: hands its names over, or listens for later starts.
class SecondStart {
public:
    // For a start with `names` (none: a start of its own): true when the running window of this
    // user took them, and the start ends. Otherwise this start listens, when it can, for the starts
    // after it (see serving()).
    bool handOver(const std::vector<std::string>& names, const std::string& channelName);
    // The channel this start listens on; null when another window serves.
    std::unique_ptr<platform::InstanceChannel> serving();

private:
    std::unique_ptr<platform::InstanceChannel> channel_;
};

// The running window's side: takes the names that later starts hand over.
class NamesFromLaterStarts : public QObject {
public:
    NamesFromLaterStarts(THauptForm& form, std::unique_ptr<platform::InstanceChannel> channel);
    ~NamesFromLaterStarts() override;

    // How long names of several starts are gathered into one selection.
    static constexpr int kGatherMs = 300;
    // How soon names held back by a busy window are offered again.
    static constexpr int kBusyRetryMs = 100;

private:
    void receive();
    void deliver();

    THauptForm& form_;
    std::unique_ptr<platform::InstanceChannel> channel_;
    QSocketNotifier* socketNotifier_ = nullptr;
    QWinEventNotifier* eventNotifier_ = nullptr;
    QTimer gather_;
    std::vector<std::string> pending_;
};

}  // namespace app
