#pragma once

#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace uvv {

// Where the RTT graph of a ping run draws each attempt, for a plot area of a given size.
struct PingPlot {
    // The round trip (microseconds) at the top edge of the area: a round 1, 2 or 5 times a power
    // of ten above the largest time shown.
    double scaleMicroseconds = 0;
    // Each answered attempt's point, oldest first.
    std::vector<QPointF> points;
    // Runs of answered attempts in a row, each joined by a line; a lost attempt breaks the line.
    std::vector<std::vector<QPointF>> lines;
    // The x of every lost attempt shown, marked at the top edge.
    std::vector<double> lossX;
    // Height of the run's average round trip, while anything was answered.
    std::optional<double> averageY;
};

// The attempts of a ping run for its RTT graph: each attempt's round trip, or none when it was
// lost. Keeps the latest kKept attempts; the average covers the whole run.
class PingGraphModel {
public:
    static constexpr std::size_t kKept = 4096;

    void add(std::optional<std::int64_t> roundTripMicroseconds);
    void clear() { *this = PingGraphModel(); }

    const std::deque<std::optional<std::int64_t>>& attempts() const { return attempts_; }
    std::optional<double> averageMicroseconds() const;

    // The latest attempts that fit `area` at `spacing` pixels apart, the oldest at the left edge.
    PingPlot plot(const QRectF& area, double spacing) const;

    // The smallest 1, 2 or 5 times a power of ten that is at least `microseconds` (at least 10).
    static double niceScale(double microseconds);

private:
    std::deque<std::optional<std::int64_t>> attempts_;
    long double sum_ = 0;
    std::int64_t answered_ = 0;
};

}  // namespace uvv
