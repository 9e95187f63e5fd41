#pragma once
// When views that follow the disk read again: a burst of notices is read once it settles, and at
// least once a second while it goes on; never while a hold lives (a command acting on what the
// views show), and then once as the last hold ends. Each view keeps a pending read of its own,
// so that a burst in one of them never delays or causes a read of another; the holds are shared.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace app {

class RefreshSchedule : public QObject {
    Q_OBJECT
public:
    // How long notices must rest before a read, and the longest a burst waits for one.
    static constexpr int kSettleMs = 300;
    static constexpr int kLongestWaitMs = 1000;
    // The views a read covers, one bit for each (bit 0 for view 0).
    using Views = unsigned;
    static constexpr Views kAllViews = ~0u;

    // One view: `refresh` reads it again; it runs inside the event guard.
    explicit RefreshSchedule(std::function<void()> refresh, QObject* parent = nullptr);
    // `viewCount` views (at most 32): `refresh` reads those whose bits it is given.
    RefreshSchedule(int viewCount, std::function<void(Views)> refresh, QObject* parent = nullptr);
    ~RefreshSchedule() override;

    // Something changed on disk in what `view` shows.
    void notice(int view = 0);
    // Reads the views at once (F5), or as soon as no hold lives.
    void refreshNow(Views views = kAllViews);
    // A read is waiting: for notices to settle, or for the holds to end.
    bool pending() const;
    bool pending(int view) const;
    // A notice's read for `view` waits for the notices to rest (its timer runs).
    bool settling(int view = 0) const;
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
    struct View {
        QTimer settle;        // runs from a notice until the read
        QElapsedTimer burst;  // since the first notice not yet read
    };
    void run(Views views);
    void release();

    std::function<void(Views)> refresh_;
    std::vector<std::unique_ptr<View>> views_;
    Views all_ = 0;
    QTimer afterHold_;  // runs the read that waited for the holds, from the event loop
    int holds_ = 0;
    Views due_ = 0;     // views whose read waits for the holds to end
    int refreshes_ = 0;
};

}  // namespace app
