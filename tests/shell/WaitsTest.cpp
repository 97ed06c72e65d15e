// The waits every run awaits: pauses, stop and close, a wait's deadline and signals, descriptors,
// calls off the UI thread and the set of operations a window waits for when it closes.
#include "shell/waits/Waits.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace uvv {
namespace {

using namespace std::chrono_literals;

TEST(PauseSeconds, WaitsAtLeastTheRequestedTimeWhileEventsRun) {
    QElapsedTimer clock;
    clock.start();
    bool timerRan = false;
    QTimer::singleShot(10, [&] { timerRan = true; });
    EXPECT_EQ(QCoro::waitFor(PauseSeconds(0.2, nullptr)), WaitEnd::Ready);
    EXPECT_GE(clock.elapsed(), 200);
    EXPECT_TRUE(timerRan);
}

TEST(PauseSeconds, ZeroStillRunsPendingEventsAndNegativeReturnsAtOnce) {
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    // A negative pause (or not a number) does not even suspend.
    QCoro::Task<WaitEnd> negative = PauseSeconds(-1, nullptr);
    EXPECT_TRUE(negative.isReady());
    QCoro::Task<WaitEnd> nan = PauseSeconds(std::nan(""), nullptr);
    EXPECT_TRUE(nan.isReady());
    EXPECT_FALSE(ran);
    QCoro::waitFor(PauseSeconds(0, nullptr));
    EXPECT_TRUE(ran);
}

TEST(PauseSeconds, StopEndsAStopPauseAtOnceAndAPacingPauseOnlyAtTheClose) {
    bool requested = false;
    StopSignal stop;
    stop.watch(&requested);
    QTimer::singleShot(20, [&] {
        requested = true;
        stop.raise();
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(QCoro::waitFor(PauseSeconds(30, &stop)), WaitEnd::Stopped);
    EXPECT_LT(clock.elapsed(), 10000);
    // A stop already requested ends the next pause before it starts...
    QCoro::Task<WaitEnd> next = PauseSeconds(30, &stop);
    EXPECT_TRUE(next.isReady());
    // ...but not a pacing pause, which only the close ends.
    clock.restart();
    EXPECT_EQ(QCoro::waitFor(PauseSeconds(0.1, &stop, EndsOn::Close)), WaitEnd::Ready);
    EXPECT_GE(clock.elapsed(), 100);
    QTimer::singleShot(20, [&] { stop.close(); });
    EXPECT_EQ(QCoro::waitFor(PauseSeconds(30, &stop, EndsOn::Close)), WaitEnd::Stopped);
    // Once closing, every later wait ends at once, whatever the flag says.
    requested = false;
    EXPECT_TRUE(PauseSeconds(30, &stop, EndsOn::Close).isReady());
}

QCoro::Task<WaitEnd> waitForName(const QObject* source, std::chrono::milliseconds deadline,
                                 bool* resumed) {
    Wakeup wait(nullptr);
    wait.on(source, &QObject::objectNameChanged);
    wait.setDeadline(deadline);
    const WaitEnd end = co_await wait;
    *resumed = true;
    co_return end;
}

TEST(Wakeup, ASignalEndsTheWaitAndTheCoroutineResumesFromTheEventLoop) {
    QObject source;
    bool resumed = false;
    QCoro::Task<WaitEnd> task = waitForName(&source, 10s, &resumed);
    source.setObjectName(QStringLiteral("now"));
    // Not inside the emission: the sender may be deleted by the code after the wait.
    EXPECT_FALSE(resumed);
    EXPECT_EQ(QCoro::waitFor(std::move(task)), WaitEnd::Ready);
    EXPECT_TRUE(resumed);
}

TEST(Wakeup, TheDeadlineEndsAWaitNothingWakes) {
    QObject silent;
    bool resumed = false;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(QCoro::waitFor(waitForName(&silent, 50ms, &resumed)), WaitEnd::TimedOut);
    EXPECT_GE(clock.elapsed(), 50);
}

QCoro::Task<> waitOwned(const QObject* owner, bool* resumed) {
    Wakeup wait(nullptr, EndsOn::Stop, owner);
    wait.setDeadline(20ms);
    co_await wait;
    *resumed = true;
}

TEST(Wakeup, AWaitWhoseOwnerIsGoneNeverResumes) {
    bool resumed = false;
    {
        auto owner = std::make_unique<QObject>();
        waitOwned(owner.get(), &resumed);
    }
    QTest::qWait(100);
    EXPECT_FALSE(resumed);
}

TEST(WaitForDescriptor, ReadinessDeadlineAndStop) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    EXPECT_EQ(QCoro::waitFor(WaitForDescriptor(pair[0], QSocketNotifier::Read, 50ms, nullptr)),
              WaitEnd::TimedOut);
    QTimer::singleShot(10, [&] { (void)::write(pair[1], "x", 1); });
    EXPECT_EQ(QCoro::waitFor(WaitForDescriptor(pair[0], QSocketNotifier::Read, 10s, nullptr)),
              WaitEnd::Ready);
    char c;
    (void)::read(pair[0], &c, 1);
    StopSignal stop;
    QTimer::singleShot(10, [&] { stop.close(); });
    EXPECT_EQ(QCoro::waitFor(WaitForDescriptor(pair[0], QSocketNotifier::Read, 10s, &stop)),
              WaitEnd::Stopped);
    ::close(pair[0]);
    ::close(pair[1]);
}

TEST(RunOffThread, GivesTheResultWhileTheWindowAnswersAndNothingOnceStopped) {
    bool timerRan = false;
    QTimer::singleShot(5, [&] { timerRan = true; });
    const std::optional<int> value = QCoro::waitFor(RunOffThread(
        [] {
            QThread::msleep(100);
            return 42;
        },
        nullptr));
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(timerRan);

    // A stop ends the wait at once; the call finishes unseen.
    StopSignal stop;
    QTimer::singleShot(10, [&] { stop.close(); });
    QElapsedTimer clock;
    clock.start();
    const std::optional<int> stopped = QCoro::waitFor(RunOffThread(
        [] {
            QThread::msleep(2000);
            return 7;
        },
        &stop));
    EXPECT_FALSE(stopped.has_value());
    EXPECT_LT(clock.elapsed(), 1500);
}

QCoro::Task<> sleepThenCount(int ms, int* done) {
    co_await PauseSeconds(ms / 1000.0, nullptr);
    ++*done;
}

TEST(OperationSet, CountsOperationsUntilTheyEndAndSignalsTheLast) {
    OperationSet set;
    int done = 0;
    int allEnded = 0;
    QObject::connect(&set, &OperationSet::allEnded, [&] { ++allEnded; });
    set.launch(sleepThenCount(30, &done));
    set.launch(sleepThenCount(60, &done));
    EXPECT_EQ(set.inFlight(), 2);
    QCoro::waitFor(set.settled());
    EXPECT_EQ(done, 2);
    EXPECT_EQ(set.inFlight(), 0);
    EXPECT_EQ(allEnded, 1);
    // One that ends at once is counted and uncounted at once.
    set.launch(PauseSeconds(-1, nullptr).then([] {}));
    EXPECT_EQ(set.inFlight(), 0);
}

}  // namespace
}  // namespace uvv
