#pragma once
// When views that follow the disk read again: a burst of notices is read once it settles, and at
// least once a second while it goes on; never while a hold lives (a command acting on what the
// views show), and then once as the last hold ends.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

namespace ui {

class RefreshSchedule : public QObject {
    Q_OBJECT
public:
    // How long notices must rest before a read, and the longest a burst waits for one.
    static constexpr int kSettleMs = 300;
    static constexpr int kLongestWaitMs = 1000;

    // `refresh` reads the views again; it runs inside the event guard.
    explicit RefreshSchedule(std::function<void()> refresh, QObject* parent = nullptr);

    // Something changed on disk.
    void notice();
    // Reads at once (F5), or as soon as no hold lives.
    void refreshNow();
    // A read is waiting: for notices to settle, or for the holds to end.
    bool pending() const { return settle_.isActive() || due_; }
    bool held() const { return holds_ > 0; }
    // Reads done so far.
    int refreshes() const { return refreshes_; }

signals:
    // The last hold ended: a command that acted on what the views show is done. Views that show
    // more than a reading gives (the files' times) look again now.
    void holdsEnded();

public:
    // Holds reads back for its lifetime; they may nest.
    class Hold {
    public:
        explicit Hold(RefreshSchedule& schedule) : schedule_(schedule) { ++schedule_.holds_; }
        ~Hold() { schedule_.release(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        RefreshSchedule& schedule_;
    };

private:
    void run();
    void release();

    std::function<void()> refresh_;
    QTimer settle_;           // runs from a notice until the read
    QTimer afterHold_;        // runs the read that waited for the holds, from the event loop
    QElapsedTimer burst_;     // since the first notice not yet read
    int holds_ = 0;
    bool due_ = false;        // a read waits for the holds to end
    int refreshes_ = 0;
};

}  // namespace ui
