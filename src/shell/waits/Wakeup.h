#pragma once

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <memory>
#include <vector>

namespace uvv {

class StopSignal;

// How a wait ended.
enum class WaitEnd {
    Ready,     // what it waited for happened
    TimedOut,  // its deadline passed first
    Stopped,   // a stop (or the window's close) ended it
};

// Which request of a StopSignal ends a wait early.
enum class EndsOn {
    Stop,   // the user's Stop and the window's close: every wait of a run's steps
    Close,  // the window's close only: the pacing pauses of the busy state
};

// A one-shot wait that a coroutine awaits (`co_await wakeup`): it ends with the first of wake()
// (a signal it listens to, a descriptor that became ready), its deadline, or the stop signal. The
// coroutine resumes from the event loop, never inside the signal that woke it, so the code after
// the wait may delete the sender. A wait whose stop signal or owner is destroyed never resumes its
// coroutine: the window and the pages it runs on are gone.
//
// Live on the coroutine's frame; neither copied nor moved.
class Wakeup {
public:
    // `stop` may be null (no early end). With `owner`, the wait is dropped when the owner dies.
    explicit Wakeup(const StopSignal* stop, EndsOn endsOn = EndsOn::Stop,
                    const QObject* owner = nullptr);
    ~Wakeup();
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    // Ends the wait as timed out after `timeout`; a negative one sets no deadline.
    void setDeadline(std::chrono::milliseconds timeout);

    // Ends the wait as ready when `sender` emits `signal`.
    template <class Sender, class Signal>
    void on(const Sender* sender, Signal signal) {
        if (sender == nullptr || woken_) return;
        QObject::connect(sender, signal, &context_, [this] { wake(WaitEnd::Ready); });
    }

    // Ends the wait as ready when the descriptor can be read (or has an error queued), or written.
    void onDescriptor(qintptr descriptor, QSocketNotifier::Type type);

    // Ends the wait now with `why`; later calls change nothing.
    void wake(WaitEnd why);

    bool woken() const { return woken_; }

    // What `co_await wakeup` suspends on: a small handle to the wait, so that the wait itself is
    // never copied.
    class Awaiter {
    public:
        explicit Awaiter(Wakeup* wait) : wait_(wait) {}
        bool await_ready() const noexcept { return wait_->woken_; }
        void await_suspend(std::coroutine_handle<> waiting) { wait_->suspend(waiting); }
        WaitEnd await_resume() const noexcept { return wait_->why_; }

    private:
        Wakeup* wait_;
    };
    Awaiter operator co_await() & { return Awaiter(this); }

private:
    void suspend(std::coroutine_handle<> waiting);
    void scheduleResume();
    void drop();

    // Receiver of every connection: destroyed with the wait, which removes them all.
    QObject context_;
    const StopSignal* stop_;
    EndsOn endsOn_;
    std::unique_ptr<QTimer> deadline_;
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers_;
    std::coroutine_handle<> waiting_;
    WaitEnd why_ = WaitEnd::Ready;
    bool woken_ = false;
    bool dropped_ = false;
    bool resumeScheduled_ = false;
};

}  // namespace uvv
