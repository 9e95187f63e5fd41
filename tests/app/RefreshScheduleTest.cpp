#include "app/RefreshSchedule.h"
#include "ui/EventGuard.h"
#include "WaitFor.h"

#include <QCoreApplication>
#include <QTest>
#include <functional>
#include <stdexcept>
#include <gtest/gtest.h>

using app::RefreshSchedule;
using testing_support::waitFor;

TEST(RefreshSchedule, AReadAskedForDuringAHoldRunsOnceWhenTheLastHoldEnds)
{
    int reads = 0;
    RefreshSchedule schedule([&] { ++reads; });
    struct Case {
        const char* what;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"F5", [&] { schedule.refreshNow(); }},
        {"notices settling", [&] {
             schedule.notice();
             schedule.notice();
             waitFor([&] { return !schedule.settling(); });
         }},
    };
    for (const Case& k : cases) {
        reads = 0;
        {
            RefreshSchedule::Hold outer(schedule);
            {
                RefreshSchedule::Hold inner(schedule);
                k.ask();
                k.ask();
            }
            QCoreApplication::processEvents();
            EXPECT_EQ(reads, 0) << k.what;  // the outer hold still lives
            EXPECT_TRUE(schedule.pending()) << k.what;
        }
        EXPECT_EQ(reads, 0) << k.what;  // from the event loop, not inside the command's end
        waitFor([&] { return !schedule.pending(); });
        EXPECT_EQ(reads, 1) << k.what;
        EXPECT_FALSE(schedule.pending()) << k.what;
    }
    // Without a hold, F5 reads at once.
    schedule.refreshNow();
    EXPECT_EQ(reads, 2);
}

TEST(RefreshSchedule, AFailingReadGoesToTheExceptionEventAndTheNextOneRunsAgain)
{
    int reads = 0;
    RefreshSchedule schedule([&] {
        if (++reads == 1)
            throw std::runtime_error("gone");
    });
    QString reported;
    const ui::ExceptionEvent previous =
        ui::setExceptionEvent([&](QObject*, const std::exception& e) { reported = QString::fromUtf8(e.what()); });
    schedule.refreshNow();
    schedule.refreshNow();
    ui::setExceptionEvent(previous);
    EXPECT_EQ(reported, QStringLiteral("gone"));
    EXPECT_EQ(reads, 2);
}
