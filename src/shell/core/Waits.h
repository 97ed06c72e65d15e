#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace uvv {

// Waits the given seconds (the leading number of the text) in a nested event loop ended by a
// timer, so that window, timer and socket events keep running and the wait costs no CPU. A request
// of 0 still lets pending events run once; a negative one returns at once.
void PauseSeconds(const QString& seconds);
void PauseSeconds(double seconds);

namespace detail {
// The pause of PauseSeconds; `connectEnd` may connect an early end to the wait's loop.
void pause(double seconds, const std::function<void(QEventLoop&)>& connectEnd);
}  // namespace detail

// Waits like PauseSeconds, but ends as soon as `sender` emits `signal`.
template <class Sender, class Signal>
void PauseSeconds(double seconds, const Sender* sender, Signal signal) {
    detail::pause(seconds, [sender, signal](QEventLoop& loop) {
        QObject::connect(sender, signal, &loop, &QEventLoop::quit);
    });
}

// Lets every pending event run once.
void letEventsRun();

// Number of blocking calls and pauses in progress on the UI thread; the shut-down uses it to know
// whether a tool is waiting underneath it.
int nestedWaitDepth();

namespace detail {
struct WaitDepthGuard {
    WaitDepthGuard();
    ~WaitDepthGuard();
    WaitDepthGuard(const WaitDepthGuard&) = delete;
    WaitDepthGuard& operator=(const WaitDepthGuard&) = delete;
};
}  // namespace detail

// Runs a blocking call on a worker thread while the UI thread waits in a nested event loop, so
// that the window repaints and Stop buttons respond. The call must not touch widgets or shared
// state. Returns the call's result.
template <class F>
auto runBlocking(F&& call) -> std::invoke_result_t<F&> {
    using R = std::invoke_result_t<F&>;
    detail::WaitDepthGuard depth;
    QEventLoop loop;
    std::atomic<bool> done{false};
    auto finish = [&] {
        done.store(true);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    };
    if constexpr (std::is_void_v<R>) {
        std::thread worker([&] {
            call();
            finish();
        });
        while (!done.load()) loop.exec();
        worker.join();
    } else {
        std::optional<R> result;
        std::thread worker([&] {
            result.emplace(call());
            finish();
        });
        while (!done.load()) loop.exec();
        worker.join();
        return std::move(*result);
    }
}

}  // namespace uvv
