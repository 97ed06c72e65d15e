#include "TraceStatistics.h"

#include "EchoTexts.h"

#include <algorithm>
#include <cmath>

namespace uvv {

double TraceHop::lossPercent() const {
    return sent == 0 ? 0.0 : 100.0 * double(sent - received) / double(sent);
}

double TraceHop::average() const { return received == 0 ? 0.0 : double(sum / received); }

double TraceHop::standardDeviation() const {
    if (received < 2) return 0.0;
    const long double mean = sum / received;
    const long double squares = sumOfSquares - received * mean * mean;
    return squares > 0 ? double(std::sqrt(squares / (received - 1))) : 0.0;
}

QStringList TraceHop::columnTexts() const {
    QStringList texts{QString::number(lossPercent(), 'f', 1), QString::number(sent)};
    texts << (last ? MillisecondsText(double(*last)) : QString());
    if (received == 0) {
        texts << QString() << QString() << QString() << QString();
        return texts;
    }
    texts << MillisecondsText(average()) << MillisecondsText(double(best))
          << MillisecondsText(double(worst)) << MillisecondsText(standardDeviation());
    return texts;
}

std::optional<TraceStatistics::Placement> TraceStatistics::add(int step, const EchoReply& reply) {
    TraceHop& hop = hops_[step];
    ++hop.sent;
    if (!reply.answered()) {
        hop.last.reset();
        return std::nullopt;
    }
    const std::int64_t t = std::max<std::int64_t>(reply.RoundTripMicroseconds, 0);
    hop.best = hop.received == 0 ? t : std::min(hop.best, t);
    hop.worst = hop.received == 0 ? t : std::max(hop.worst, t);
    ++hop.received;
    hop.sum += t;
    hop.sumOfSquares += static_cast<long double>(t) * t;
    hop.last = t;

    Placement placement;
    const auto it = std::find(hop.addresses.begin(), hop.addresses.end(), reply.Address);
    if (it == hop.addresses.end()) {
        hop.addresses.push_back(reply.Address);
        placement.newAddress = true;
        placement.addressIndex = static_cast<int>(hop.addresses.size()) - 1;
    } else {
        placement.addressIndex = static_cast<int>(it - hop.addresses.begin());
    }
    return placement;
}

const TraceHop* TraceStatistics::hop(int step) const {
    const auto it = hops_.find(step);
    return it == hops_.end() ? nullptr : &it->second;
}

QStringList TraceStatistics::columnCaptions() {
    return {QStringLiteral("Loss %"), QStringLiteral("Sent"),  QStringLiteral("Last"),
            QStringLiteral("Avg"),    QStringLiteral("Best"),  QStringLiteral("Worst"),
            QStringLiteral("StDev")};
}

}  // namespace uvv
