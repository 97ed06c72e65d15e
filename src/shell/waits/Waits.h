#pragma once

#include "shell/waits/StopSignal.h"
#include "shell/waits/Wakeup.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorotask.h>

#include <optional>
#include <type_traits>
#include <utility>

namespace uvv {

// Waits the given seconds without blocking: window, timer and socket events keep running and the
// wait costs no CPU. A request of 0 lets the pending events run once; a negative one (or not a
// number) returns at once. `stop` ends it early as `endsOn` says. Gives how it ended.
QCoro::Task<WaitEnd> PauseSeconds(double seconds, const StopSignal* stop,
                                  EndsOn endsOn = EndsOn::Stop);

// Waits until the descriptor can be read (or has an error queued), or written, at most `timeout`
// (negative: no limit); `stop` ends it early. Gives how it ended.
QCoro::Task<WaitEnd> WaitForDescriptor(qintptr descriptor, QSocketNotifier::Type type,
                                       std::chrono::milliseconds timeout, const StopSignal* stop);

// The threads blocking look-ups run on. A thread does not outlive its look-up, so every look-up
// runs with the network set-up of the thread that asked; the pool is never torn down, so a
// look-up still running when the program ends does not hold the end up.
QThreadPool& lookupThreads();

// Runs a blocking call on a look-up thread and waits for its result with the window answering.
// Nothing when the stop signal (or the owner's end) came first; the call then finishes unseen,
// so it must own its inputs and touch no widget or shared state.
//
// Pass a named callable: g++ 12 destroys a lambda written inside a co_await expression twice
// (scripts/check-coroutines.py finds any).
template <class F, class R = std::invoke_result_t<F&>>
QCoro::Task<std::optional<R>> RunOffThread(F call, const StopSignal* stop,
                                           const QObject* owner = nullptr) {
    QFutureWatcher<R> watcher;
    Wakeup wait(stop, EndsOn::Stop, owner);
    wait.on(&watcher, &QFutureWatcherBase::finished);
    if (wait.woken()) co_return std::nullopt;
    watcher.setFuture(QtConcurrent::run(&lookupThreads(), std::move(call)));
    const WaitEnd end = co_await wait;
    if (end != WaitEnd::Ready) co_return std::nullopt;
    co_return watcher.result();
}

class OperationSet;
QCoro::Task<> trackOperation(QPointer<OperationSet> set, QCoro::Task<> operation);

// The operations an owner must see end before it goes: a closing window waits for its runs, a
// dialog for the handlers that wait on its boxes.
class OperationSet : public QObject {
    Q_OBJECT

public:
    explicit OperationSet(QObject* parent = nullptr) : QObject(parent) {}

    // Takes a started operation and counts it until it ends.
    void launch(QCoro::Task<> operation);
    int inFlight() const { return inFlight_; }
    // Waits until no operation is in flight.
    QCoro::Task<> settled();

signals:
    // The last operation in flight ended.
    void allEnded();

private:
    friend QCoro::Task<> trackOperation(QPointer<OperationSet> set, QCoro::Task<> operation);
    int inFlight_ = 0;
};

}  // namespace uvv
