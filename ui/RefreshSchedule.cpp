#include "RefreshSchedule.h"

#include "EventGuard.h"

#include <algorithm>

namespace ui {

RefreshSchedule::RefreshSchedule(std::function<void()> refresh, QObject* parent)
    : QObject(parent), refresh_(std::move(refresh))
{
    settle_.setSingleShot(true);
    afterHold_.setSingleShot(true);
    afterHold_.setInterval(0);
    connect(&settle_, &QTimer::timeout, this, [this] { run(); });
    connect(&afterHold_, &QTimer::timeout, this, [this] { run(); });
}

void RefreshSchedule::notice()
{
    if (!burst_.isValid())
        burst_.start();
    // A burst 800 ms old leaves 200, so the timer gets 200 ms instead of 300; past 1000 ms it gets
    // 0.
    const qint64 left = kLongestWaitMs - burst_.elapsed();
    settle_.start(static_cast<int>(std::clamp<qint64>(left, 0, kSettleMs)));
}

void RefreshSchedule::refreshNow()
{
    settle_.stop();
    run();
}

void RefreshSchedule::run()
{
    if (holds_ > 0) {
        due_ = true;
        return;
    }
    due_ = false;
    settle_.stop();
    burst_.invalidate();
    ++refreshes_;
    guarded(this, refresh_);
}

void RefreshSchedule::release()
{
    if (--holds_ != 0)
        return;
    if (due_)
        afterHold_.start();
    emit holdsEnded();
}

}  // namespace ui
