#pragma once

#include "platform/IcmpService.h"

#include <QHostAddress>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace uvv {

// One step of a repeated trace: every address that answered its probes, in the order they first
// did (a second one is a change of path), and the statistics of its probes.
struct TraceHop {
    std::vector<QHostAddress> addresses;
    int sent = 0;
    int received = 0;
    // The latest probe's round trip in microseconds; nothing when it was lost.
    std::optional<std::int64_t> last;
    std::int64_t best = 0;
    std::int64_t worst = 0;
    long double sum = 0;
    long double sumOfSquares = 0;

    double lossPercent() const;
    double average() const;
    // The sample standard deviation of the answered probes' round trips (0 for fewer than two).
    double standardDeviation() const;
    // The texts of the columns "Loss %", "Sent", "Last", "Avg", "Best", "Worst" and "StDev": the
    // times in milliseconds with one decimal, empty while nothing answered ("Last" empty when the
    // latest probe was lost).
    QStringList columnTexts() const;
};

// The hops of a repeated trace, filled probe by probe.
class TraceStatistics {
public:
    // Where a probe's answer went: the index of its address among the hop's addresses, and
    // whether that address is new at this step. Nothing when the probe got no answer.
    struct Placement {
        int addressIndex = 0;
        bool newAddress = false;
    };

    std::optional<Placement> add(int step, const EchoReply& reply);
    void clear() { hops_.clear(); }

    // The hop at `step`, or null before its first probe.
    const TraceHop* hop(int step) const;

    // The column captions the statistics fill, in order.
    static QStringList columnCaptions();

private:
    std::map<int, TraceHop> hops_;
};

}  // namespace uvv
