#pragma once

// Network namespaces for integration tests and benchmarks: each test bed builds its own
// namespaces (unique names per process), veth links with addresses in 198.18.0.0/15, routes and
// helper processes, and removes all of it when it is destroyed, also when a test fails.

#include <QEventLoop>

#include <sys/types.h>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace uvv::test {

struct CommandResult {
    int status = -1;     // exit status, -1 when the command could not run
    std::string output;  // standard output and standard error
};

// Runs a command line through /bin/sh.
CommandResult runCommand(const std::string& command);

// Gives the calling thread Qt's event dispatcher, so that the sockets and timers of a coroutine
// started there work (QCoro::waitFor runs its loop only once the coroutine has begun).
struct ThreadEvents {
    ThreadEvents() { QEventLoop{}; }
};

// One network namespace, deleted with the object.
class NetNamespace {
public:
    // Creates the namespace "uvv-<pid>-<n>-<role>" with its loopback up.
    explicit NetNamespace(const std::string& role);
    ~NetNamespace();
    NetNamespace(const NetNamespace&) = delete;
    NetNamespace& operator=(const NetNamespace&) = delete;

    const std::string& name() const { return name_; }
    const std::string& role() const { return role_; }

    // Runs a shell command inside the namespace (as `ip netns exec` does).
    CommandResult run(const std::string& command) const;
    // The same; throws std::runtime_error with the output when the command fails.
    void exec(const std::string& command) const;
    // Sets a sysctl of the namespace (net.* keys are per namespace).
    void sysctl(const std::string& key, const std::string& value) const;

    // Starts a program inside the namespace and waits (at most 10 s) until it writes `readyLine`
    // to its standard output; returns its process id. Throws when it ends or stays silent.
    pid_t spawn(const std::vector<std::string>& argv, const std::string& readyLine) const;

    // Runs `work` on a thread of its own that has entered the namespace (setns), and returns its
    // result; exceptions come through. Sockets made by `work`, and threads it starts, belong to
    // the namespace.
    template <class F>
    auto within(F&& work) const -> std::invoke_result_t<F&> {
        using R = std::invoke_result_t<F&>;
        std::exception_ptr error;
        if constexpr (std::is_void_v<R>) {
            std::thread worker([&] {
                try {
                    enterOnThisThread();
                    const ThreadEvents events;
                    work();
                } catch (...) {
                    error = std::current_exception();
                }
            });
            worker.join();
            if (error) std::rethrow_exception(error);
        } else {
            std::optional<R> result;
            std::thread worker([&] {
                try {
                    enterOnThisThread();
                    const ThreadEvents events;
                    result.emplace(work());
                } catch (...) {
                    error = std::current_exception();
                }
            });
            worker.join();
            if (error) std::rethrow_exception(error);
            return std::move(*result);
        }
    }

    // Moves the calling thread into the namespace. Only for threads that do nothing else.
    void enterOnThisThread() const;

private:
    std::string role_;
    std::string name_;
};

// Moves the calling thread into a namespace until leave() (or its end) brings it back; a test suite
// runs the window, and every socket and thread it makes, inside the namespace this way.
class ThreadNamespaceVisit {
public:
    ThreadNamespaceVisit() = default;
    ~ThreadNamespaceVisit() { leave(); }
    ThreadNamespaceVisit(const ThreadNamespaceVisit&) = delete;
    ThreadNamespaceVisit& operator=(const ThreadNamespaceVisit&) = delete;

    void enter(const NetNamespace& ns);
    void leave();

private:
    int home_ = -1;
};

// A set of namespaces joined by veth links, with processes started inside them. Destroying it
// stops the processes (by process id) and deletes the namespaces.
class NetTestBed {
public:
    // Empty when test beds can be built here; otherwise why not (for GTEST_SKIP).
    static std::string unavailableReason();

    NetTestBed() = default;
    ~NetTestBed();
    NetTestBed(const NetTestBed&) = delete;
    NetTestBed& operator=(const NetTestBed&) = delete;

    NetNamespace& addNamespace(const std::string& role);

    // A veth pair between two namespaces, each end named "to-<role of the other>", with the
    // given addresses ("198.18.1.1/24"), both up.
    void link(NetNamespace& a, const std::string& aAddress, NetNamespace& b,
              const std::string& bAddress);
    // A route in `ns`: destination ("198.18.3.0/24" or "default") via a gateway address.
    void route(NetNamespace& ns, const std::string& destination, const std::string& gateway);
    // Forwarding on, ICMP rate limit off (rapid probes keep their time-exceeded replies).
    void makeRouter(NetNamespace& ns);
    // Who may open ping sockets in `ns` ("0 2147483647" everyone, "1 0" no one).
    void setPingGroupRange(NetNamespace& ns, const std::string& range);

    // Holds every packet forwarded by `router` that came in on `inInterface` for `delayMs`
    // milliseconds, then lets it through (NFQUEUE and the nfq_delay helper). Returns the
    // helper's process id.
    pid_t delayForwarded(NetNamespace& router, const std::string& inInterface, int delayMs);

    // Starts a program inside `ns` (see NetNamespace::spawn); stopped by the test bed.
    pid_t spawn(NetNamespace& ns, const std::vector<std::string>& argv, const std::string& readyLine);
    // Stops one process started here.
    void stop(pid_t pid);

private:
    std::vector<std::unique_ptr<NetNamespace>> namespaces_;
    std::vector<pid_t> processes_;
    int nextQueue_ = 0;
};

// client -- r1 -- r2 -- target, and a silent address behind r2 that swallows everything.
//   client 198.18.1.2/24 | r1 198.18.1.1/24, 198.18.2.1/24 | r2 198.18.2.2/24, 198.18.3.1/24 |
//   target 198.18.3.2/24; the silent network 198.18.9.0/24 is a blackhole route in r2.
// With a delay, r1 holds packets coming from the client for that many milliseconds (the
// replies pass undelayed), so a round trip to the target or r2 takes the delay.
struct RoutedChain {
    static constexpr const char* kClient = "198.18.1.2";
    static constexpr const char* kR1Near = "198.18.1.1";
    static constexpr const char* kR2Near = "198.18.2.2";
    static constexpr const char* kTarget = "198.18.3.2";
    static constexpr const char* kSilent = "198.18.9.9";

    explicit RoutedChain(int delayMs = 0);

    NetTestBed bed;
    NetNamespace& client;
    NetNamespace& r1;
    NetNamespace& r2;
    NetNamespace& target;
};

}  // namespace uvv::test
