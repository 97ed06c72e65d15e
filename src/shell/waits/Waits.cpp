#include "shell/waits/Waits.h"

#include <QDebug>

#include <cmath>
#include <exception>

namespace uvv {

QCoro::Task<WaitEnd> PauseSeconds(double seconds, const StopSignal* stop, EndsOn endsOn) {
    if (!(seconds >= 0.0)) co_return WaitEnd::Ready;  // negative (or not a number): no wait
    const double ms = std::ceil(seconds * 1000.0);
    Wakeup wait(stop, endsOn);
    wait.setDeadline(std::chrono::milliseconds(ms > 2.0e9 ? 2000000000 : static_cast<long long>(ms)));
    const WaitEnd end = co_await wait;
    co_return end == WaitEnd::TimedOut ? WaitEnd::Ready : end;
}

QCoro::Task<WaitEnd> WaitForDescriptor(qintptr descriptor, QSocketNotifier::Type type,
                                       std::chrono::milliseconds timeout, const StopSignal* stop) {
    Wakeup wait(stop);
    wait.setDeadline(timeout);
    wait.onDescriptor(descriptor, type);
    co_return co_await wait;
}

QThreadPool& lookupThreads() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setExpiryTimeout(0);
        p->setMaxThreadCount(16);
        return p;
    }();
    return *pool;
}

QCoro::Task<> trackOperation(QPointer<OperationSet> set, QCoro::Task<> operation) {
    try {
        co_await operation;
    } catch (const std::exception& e) {
        qWarning("An operation ended with an error: %s", e.what());
    }
    if (set && --set->inFlight_ == 0) emit set->allEnded();
}

void OperationSet::launch(QCoro::Task<> operation) {
    ++inFlight_;
    trackOperation(QPointer<OperationSet>(this), std::move(operation));
}

QCoro::Task<> OperationSet::settled() {
    while (inFlight_ > 0) {
        Wakeup wait(nullptr, EndsOn::Stop, this);
        wait.on(this, &OperationSet::allEnded);
        co_await wait;
    }
}

}  // namespace uvv
