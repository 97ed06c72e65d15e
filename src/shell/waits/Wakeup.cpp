#include "shell/waits/Wakeup.h"

#include "shell/waits/StopSignal.h"

namespace uvv {

Wakeup::Wakeup(const StopSignal* stop, EndsOn endsOn, const QObject* owner)
    : stop_(stop), endsOn_(endsOn) {
    if (stop_ != nullptr) {
        const bool ends = endsOn_ == EndsOn::Stop ? stop_->stopRequested() : stop_->closing();
        if (ends) {
            woken_ = true;
            why_ = WaitEnd::Stopped;
            return;
        }
        QObject::connect(stop_, &StopSignal::raised, &context_, [this] {
            const bool ends = endsOn_ == EndsOn::Stop ? stop_->stopRequested() : stop_->closing();
            if (ends) wake(WaitEnd::Stopped);
        });
        QObject::connect(stop_, &QObject::destroyed, &context_, [this] { drop(); });
    }
    if (owner != nullptr) QObject::connect(owner, &QObject::destroyed, &context_, [this] { drop(); });
}

Wakeup::~Wakeup() = default;

void Wakeup::setDeadline(std::chrono::milliseconds timeout) {
    if (woken_ || timeout.count() < 0) return;
    deadline_ = std::make_unique<QTimer>();
    deadline_->setSingleShot(true);
    deadline_->setTimerType(Qt::PreciseTimer);
    QObject::connect(deadline_.get(), &QTimer::timeout, &context_, [this] { wake(WaitEnd::TimedOut); });
    deadline_->start(timeout);
}

void Wakeup::onDescriptor(qintptr descriptor, QSocketNotifier::Type type) {
    if (woken_ || descriptor < 0) return;
    auto notifier = std::make_unique<QSocketNotifier>(descriptor, type);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, &context_, [this] {
        wake(WaitEnd::Ready);
    });
    notifiers_.push_back(std::move(notifier));
}

void Wakeup::wake(WaitEnd why) {
    if (woken_ || dropped_) return;
    woken_ = true;
    why_ = why;
    // Nothing of the wait fires again; a notifier is not deleted inside its own signal, only
    // silenced, and goes with the wait.
    if (deadline_) deadline_->stop();
    for (const auto& notifier : notifiers_) notifier->setEnabled(false);
    if (waiting_) scheduleResume();
}

void Wakeup::suspend(std::coroutine_handle<> waiting) {
    waiting_ = waiting;
    if (woken_) scheduleResume();
}

void Wakeup::scheduleResume() {
    if (resumeScheduled_ || dropped_) return;
    resumeScheduled_ = true;
    QMetaObject::invokeMethod(
        &context_,
        [this] {
            if (!dropped_) waiting_.resume();
        },
        Qt::QueuedConnection);
}

void Wakeup::drop() {
    dropped_ = true;
    if (deadline_) deadline_->stop();
    for (const auto& notifier : notifiers_) notifier->setEnabled(false);
}

}  // namespace uvv
