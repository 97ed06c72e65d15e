#pragma once

#include "tcpquery/core/PortScan.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

class QNetworkAccessManager;
class QSocketNotifier;

namespace uvv {

class FallbackFetch;

// What a scan found at one port.
struct PortOutcome {
    int port = 0;
    PortState state = PortState::Filtered;
    // The latest piece the port sent, or the body its fall-back fetch gave (open ports only).
    QByteArray response;
};

// Probes the ports first..last of a host with many connections in flight at once, never more
// than `window`. Each connection attempt is bounded by the wait; the host's addresses are tried
// in order until one takes the connection. A port that took it gets the first half of what is
// left of its wait to say something and, when it said nothing, the rest for the fall-back fetch
// (HTTP GET /), so that every port ends within its wait. Runs on the window's event loop from
// start(): one non-blocking socket per port in flight, all waited for through one epoll set, and
// one timer for the nearest deadline.
class PortSweep : public QObject {
    Q_OBJECT

public:
    PortSweep(QList<QHostAddress> addresses, int first, int last, std::chrono::milliseconds wait,
              int window, QNetworkAccessManager& web, QObject* parent = nullptr);
    ~PortSweep() override;

    // Starts the first ports; false (with nothing started) when the epoll set cannot be made.
    bool start();
    // Ends every port in flight at once; no port starts or finishes afterwards.
    void abort();
    // True once every port has finished, or after abort().
    bool done() const;
    // The ports finished since the last call, in the order they finished.
    std::vector<PortOutcome> takeFinished();
    // The lowest port in flight, or 0 when none is.
    int lowestInFlight() const;
    // The most ports that were in flight at once.
    int mostInFlight() const { return mostInFlight_; }
    // The errno that ended the sweep early (no epoll set, or no descriptor for even one
    // socket), or 0.
    int error() const { return error_; }

signals:
    // A port finished, or the sweep is done.
    void progressed();

private:
    using Clock = std::chrono::steady_clock;
    enum class Phase { Free, Connecting, Greeting, Fetching };
    struct Probe {
        Phase phase = Phase::Free;
        std::uint32_t generation = 0;  // tells a slot's events from those of its earlier ports
        int port = 0;
        int address = 0;  // index of the address being tried
        int fd = -1;
        bool refused = false;  // an address refused the connection
        Clock::time_point waitEnd;  // the end of the current attempt's wait
        Clock::time_point deadline;  // the end of the current phase
        qsizetype received = 0;
        QByteArray response;
        std::unique_ptr<FallbackFetch> fetch;
    };

    void fill();
    void startAttempt(Probe& p);
    void noRoom(Probe& p, int error);
    void attemptFailed(Probe& p, int error);
    void connected(Probe& p);
    void readGreeting(Probe& p);
    void endGreeting(Probe& p);
    void startFetch(Probe& p);
    void fetchEnded(std::size_t slot, std::uint32_t generation);
    void finish(Probe& p, PortState state);
    void release(Probe& p);
    void closeSocket(Probe& p);
    void onReady();
    void onDeadline();
    // Starts what the free slots allow, arms the timer, and tells of finished ports.
    void settle();

    QList<QHostAddress> addresses_;
    int next_;
    int last_;
    std::chrono::milliseconds wait_;
    int window_;
    QNetworkAccessManager& web_;
    std::vector<Probe> probes_;
    int inFlight_ = 0;
    int mostInFlight_ = 0;
    int epoll_ = -1;
    std::unique_ptr<QSocketNotifier> ready_;
    QTimer deadline_;
    std::vector<PortOutcome> finished_;
    std::vector<int> retry_;  // ports that found no descriptor free, to start again
    std::size_t told_ = 0;  // finished ports progressed() has told of
    bool aborted_ = false;
    int error_ = 0;
};

}  // namespace uvv
