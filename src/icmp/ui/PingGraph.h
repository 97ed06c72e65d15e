#pragma once

#include "icmp/core/PingGraphModel.h"

#include <QWidget>

namespace uvv {

// The round-trip graph of a ping run: each attempt's time as a point, answered attempts in a row
// joined by a line, lost attempts marked in red at the top edge, the run's average as a dashed
// line, and the time at the top edge written in its corner. Drawn with the window's palette, so
// it follows a light or dark desktop, and in logical pixels, so it is sharp at any scale. The
// newest attempts that fit the width are shown.
class PingGraph : public QWidget {
    Q_OBJECT

public:
    explicit PingGraph(QWidget* parent = nullptr);

    // One attempt: its round trip in microseconds, or nothing when it was lost.
    void addAttempt(std::optional<std::int64_t> roundTripMicroseconds);
    void clear();

    const PingGraphModel& model() const { return model_; }
    // Where the attempts are drawn in the widget's current size.
    PingPlot plot() const;
    QRectF plotArea() const;

    // Pixels between two attempts.
    static constexpr double kSpacing = 4.0;
    // The colour of a lost attempt's mark, the same red as the slowest response-time meter; it
    // stands out on a light and a dark ground alike.
    static QColor lossColor() { return QColor(0xd9, 0x21, 0x21); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PingGraphModel model_;
};

}  // namespace uvv
