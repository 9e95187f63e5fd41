#pragma once
// Waiting in tests: the event loop runs until what the test waits for holds, never for a fixed
// time. A test that needs a program's delay to pass waits for the timer that measures it.

#include <QObject>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>

namespace testing_support {

// Runs the event loop until `condition` holds or `timeout` passed; returns whether it holds.
inline bool waitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    return QTest::qWaitFor(condition, static_cast<int>(timeout.count()));
}

// Runs the event loop until `timer` has fired once more; returns whether it did.
inline bool waitForTimeout(QTimer& timer, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    bool fired = false;
    const QMetaObject::Connection c = QObject::connect(&timer, &QTimer::timeout, [&fired] { fired = true; });
    const bool ok = waitFor([&fired] { return fired; }, timeout);
    QObject::disconnect(c);
    return ok;
}

// The timer among `owner`'s own children that runs at `intervalMs`: the one a test waits for
// when it needs that delay to pass. Null when there is none.
inline QTimer* childTimer(const QObject& owner, int intervalMs)
{
    for (QTimer* t : owner.findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        if (t->interval() == intervalMs)
            return t;
    return nullptr;
}

}  // namespace testing_support
