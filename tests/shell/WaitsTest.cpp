#include "shell/core/Waits.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace uvv {
namespace {

TEST(PauseSeconds, WaitsAtLeastTheRequestedTimeWhileEventsRun) {
    QElapsedTimer clock;
    clock.start();
    bool timerRan = false;
    QTimer::singleShot(10, [&] { timerRan = true; });
    PauseSeconds(QStringLiteral(".2"));
    EXPECT_GE(clock.elapsed(), 200);
    EXPECT_TRUE(timerRan);
}

TEST(PauseSeconds, ZeroStillRunsPendingEventsAndNegativeReturnsAtOnce) {
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    PauseSeconds(QStringLiteral("-1"));
    EXPECT_FALSE(ran);
    PauseSeconds(QStringLiteral("not a number"));
    EXPECT_TRUE(ran);
}

TEST(RunBlocking, ReturnsTheResultAndKeepsTheEventLoopRunning) {
    bool timerRan = false;
    QTimer::singleShot(5, [&] { timerRan = true; });
    const int value = runBlocking([] {
        QThread::msleep(100);
        return 42;
    });
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(nestedWaitDepth(), 0);
}

}  // namespace
}  // namespace uvv
