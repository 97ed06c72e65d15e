#include "PingStatistics.h"

#include "EchoTexts.h"

#include <algorithm>
#include <cmath>

namespace uvv {

void PingStatistics::add(std::optional<std::int64_t> roundTripMicroseconds) {
    ++sent_;
    if (!roundTripMicroseconds) return;
    const std::int64_t t = std::max<std::int64_t>(*roundTripMicroseconds, 0);
    minimum_ = received_ == 0 ? t : std::min(minimum_, t);
    maximum_ = received_ == 0 ? t : std::max(maximum_, t);
    ++received_;
    sum_ += t;
    sumOfSquares_ += static_cast<long double>(t) * t;
}

double PingStatistics::lossPercent() const {
    return sent_ == 0 ? 0.0 : 100.0 * double(sent_ - received_) / double(sent_);
}

double PingStatistics::average() const {
    return received_ == 0 ? 0.0 : double(sum_ / received_);
}

double PingStatistics::mdev() const {
    if (received_ == 0) return 0.0;
    const long double mean = sum_ / received_;
    const long double variance = sumOfSquares_ / received_ - mean * mean;
    return variance > 0 ? double(std::sqrt(variance)) : 0.0;
}

QString PingStatistics::text() const {
    QString line = QStringLiteral("%1 Sent, %2 Received, %3% Loss")
                       .arg(sent_)
                       .arg(received_)
                       .arg(PercentText(lossPercent()));
    if (received_ > 0)
        line += QStringLiteral(", RTT Min/Avg/Max/Mdev = %1/%2/%3/%4 ms")
                    .arg(MillisecondsText(double(minimum_)), MillisecondsText(average()),
                         MillisecondsText(double(maximum_)), MillisecondsText(mdev()));
    return line;
}

}  // namespace uvv
