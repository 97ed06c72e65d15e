#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace uvv {

// The running statistics of a ping run: attempts sent and answered, and the round trips of the
// answered ones, as iputils ping keeps them (mdev is the population deviation
// sqrt(mean(t^2) - mean(t)^2)).
class PingStatistics {
public:
    // One attempt: its round trip in microseconds when the echo came back, nothing when it did
    // not (lost, an error message, or nothing sent).
    void add(std::optional<std::int64_t> roundTripMicroseconds);
    void clear() { *this = PingStatistics(); }

    int sent() const { return sent_; }
    int received() const { return received_; }
    // Percentage of attempts without their echo; 0 before any attempt.
    double lossPercent() const;
    // Round trips in microseconds; meaningful once something was received.
    std::int64_t minimum() const { return minimum_; }
    std::int64_t maximum() const { return maximum_; }
    double average() const;
    double mdev() const;

    // "N Sent, N Received, P% Loss, RTT Min/Avg/Max/Mdev = a/b/c/d ms", times with one decimal,
    // the RTT part left out while nothing was received.
    QString text() const;

private:
    int sent_ = 0;
    int received_ = 0;
    std::int64_t minimum_ = 0;
    std::int64_t maximum_ = 0;
    long double sum_ = 0;
    long double sumOfSquares_ = 0;
};

}  // namespace uvv
