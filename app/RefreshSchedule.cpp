#include "RefreshSchedule.h"

#include "ui/EventGuard.h"

#include <algorithm>

namespace app {

RefreshSchedule::RefreshSchedule(std::function<void()> refresh, QObject* parent)
    : RefreshSchedule(1, [refresh = std::move(refresh)](Views) { refresh(); }, parent)
{
}

RefreshSchedule::RefreshSchedule(int viewCount, std::function<void(Views)> refresh, QObject* parent)
    : QObject(parent), refresh_(std::move(refresh))
{
    viewCount = std::clamp(viewCount, 1, 32);
    for (int i = 0; i < viewCount; ++i) {
        auto view = std::make_unique<View>();
        view->settle.setSingleShot(true);
        connect(&view->settle, &QTimer::timeout, this, [this, i] { run(Views{1} << i); });
        views_.push_back(std::move(view));
        all_ |= Views{1} << i;
    }
    afterHold_.setSingleShot(true);
    afterHold_.setInterval(0);
    connect(&afterHold_, &QTimer::timeout, this, [this] { run(0); });
}

RefreshSchedule::~RefreshSchedule() = default;

void RefreshSchedule::notice(int view)
{
    if (view < 0 || view >= static_cast<int>(views_.size()))
        return;
    View& v = *views_[view];
    if (!v.burst.isValid())
        v.burst.start();
    const qint64 left = kLongestWaitMs - v.burst.elapsed();
    v.settle.start(static_cast<int>(std::clamp<qint64>(left, 0, kSettleMs)));
}

void RefreshSchedule::refreshNow(Views views)
{
    run(views & all_);
}

bool RefreshSchedule::pending() const
{
    for (std::size_t i = 0; i < views_.size(); ++i)
        if (pending(static_cast<int>(i)))
            return true;
    return false;
}

bool RefreshSchedule::pending(int view) const
{
    if (view < 0 || view >= static_cast<int>(views_.size()))
        return false;
    return views_[view]->settle.isActive() || (due_ & (Views{1} << view));
}

bool RefreshSchedule::settling(int view) const
{
    return views_[view]->settle.isActive();
}

void RefreshSchedule::run(Views views)
{
    if (holds_ > 0) {
        due_ |= views;
        return;
    }
    // What waited for the holds goes with any read that comes first.
    views |= due_;
    due_ = 0;
    if (views == 0)
        return;
    for (std::size_t i = 0; i < views_.size(); ++i) {
        if (views & (Views{1} << i)) {
            views_[i]->settle.stop();
            views_[i]->burst.invalidate();
        }
    }
    ++refreshes_;
    ui::guarded(this, [&] { refresh_(views); });
}

void RefreshSchedule::release()
{
    if (--holds_ != 0)
        return;
    if (due_)
        afterHold_.start();
    emit holdsEnded();
}

}  // namespace app
