#pragma once

// Closing the real main window while a run waits: the run stops, the settings are written once and
// the event loop is asked to end within a second, by the window itself.

#include "WindowHarness.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace uvv::test {

// Starts a run through `start`, waits until `waiting` says it sits in its long wait, closes the
// window and checks how the close ended.
inline void ExpectCloseEndsTheRun(WindowHarness& w, const std::function<void()>& start,
                                  const std::function<bool()>& waiting) {
    start();
    ASSERT_TRUE(QTest::qWaitFor(waiting, 10000)) << "the run never reached its wait";
    ASSERT_GT(w.window().operations().inFlight(), 0);
    QElapsedTimer clock;
    clock.start();
    w.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.quitCalls > 0; }, 1000))
        << "still running " << clock.elapsed() << " ms after the close";
    EXPECT_EQ(w.quitCalls, 1);
    EXPECT_EQ(w.endProcessCalls, 0) << "the run did not end by itself";
    EXPECT_EQ(w.window().operations().inFlight(), 0);
    EXPECT_FALSE(w.window().isVisible());
    // A second close, as the session's, changes nothing.
    w.close();
    QTest::qWait(50);
    EXPECT_EQ(w.quitCalls, 1);
}

}  // namespace uvv::test
