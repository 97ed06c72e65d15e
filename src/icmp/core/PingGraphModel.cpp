#include "PingGraphModel.h"

#include <algorithm>
#include <cmath>

namespace uvv {

void PingGraphModel::add(std::optional<std::int64_t> roundTripMicroseconds) {
    if (roundTripMicroseconds) {
        sum_ += std::max<std::int64_t>(*roundTripMicroseconds, 0);
        ++answered_;
    }
    attempts_.push_back(roundTripMicroseconds);
    if (attempts_.size() > kKept) attempts_.pop_front();
}

std::optional<double> PingGraphModel::averageMicroseconds() const {
    if (answered_ == 0) return std::nullopt;
    return double(sum_ / answered_);
}

double PingGraphModel::niceScale(double microseconds) {
    const double wanted = std::max(microseconds, 10.0);
    double power = std::pow(10.0, std::floor(std::log10(wanted)));
    for (;;) {
        for (const double step : {1.0, 2.0, 5.0})
            if (step * power >= wanted) return step * power;
        power *= 10.0;
    }
}

PingPlot PingGraphModel::plot(const QRectF& area, double spacing) const {
    PingPlot plot;
    if (area.width() <= 0 || area.height() <= 0 || spacing <= 0 || attempts_.empty()) return plot;
    const std::size_t fit = static_cast<std::size_t>(std::floor(area.width() / spacing)) + 1;
    const std::size_t shown = std::min(fit, attempts_.size());
    const std::size_t first = attempts_.size() - shown;

    double largest = 0;
    for (std::size_t i = first; i < attempts_.size(); ++i)
        if (attempts_[i]) largest = std::max(largest, double(*attempts_[i]));
    const std::optional<double> average = averageMicroseconds();
    if (average) largest = std::max(largest, *average);
    plot.scaleMicroseconds = niceScale(largest * 1.1);

    auto yOf = [&](double microseconds) {
        return area.bottom() - std::min(microseconds / plot.scaleMicroseconds, 1.0) * area.height();
    };
    std::vector<QPointF> run;
    for (std::size_t i = first; i < attempts_.size(); ++i) {
        const double x = area.left() + double(i - first) * spacing;
        if (!attempts_[i]) {
            plot.lossX.push_back(x);
            if (!run.empty()) plot.lines.push_back(std::move(run));
            run.clear();
            continue;
        }
        const QPointF point(x, yOf(double(*attempts_[i])));
        plot.points.push_back(point);
        run.push_back(point);
    }
    if (!run.empty()) plot.lines.push_back(std::move(run));
    if (average) plot.averageY = yOf(*average);
    return plot;
}

}  // namespace uvv
