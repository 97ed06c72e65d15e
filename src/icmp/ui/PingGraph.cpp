#include "icmp/ui/PingGraph.h"

#include "icmp/core/EchoTexts.h"

#include <QPainter>
#include <QPainterPath>

namespace uvv {

namespace {

// Room around the plot: the frame, and a small margin so that marks at the edges show whole.
constexpr double kInset = 4.0;
constexpr double kLossMark = 4.0;

}  // namespace

PingGraph::PingGraph(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void PingGraph::addAttempt(std::optional<std::int64_t> roundTripMicroseconds) {
    model_.add(roundTripMicroseconds);
    update();
}

void PingGraph::clear() {
    model_.clear();
    update();
}

QRectF PingGraph::plotArea() const {
    return QRectF(rect()).adjusted(kInset, kInset + kLossMark, -kInset, -kInset);
}

PingPlot PingGraph::plot() const { return model_.plot(plotArea(), kSpacing); }

void PingGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Base));
    painter.setPen(colours.color(QPalette::Mid));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    if (model_.attempts().empty()) return;

    painter.setRenderHint(QPainter::Antialiasing);
    const PingPlot drawn = plot();
    const QRectF area = plotArea();

    // The time at the top edge, faint, in the top left corner.
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
    painter.setFont(small);
    painter.setPen(colours.color(QPalette::PlaceholderText));
    painter.drawText(area.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     MillisecondsText(drawn.scaleMicroseconds) + QStringLiteral(" ms"));

    if (drawn.averageY) {
        QPen dashed(colours.color(QPalette::Highlight), 1.0, Qt::DashLine);
        painter.setPen(dashed);
        painter.drawLine(QPointF(area.left(), *drawn.averageY), QPointF(area.right(), *drawn.averageY));
    }

    QPen line(colours.color(QPalette::Text), 1.5);
    line.setJoinStyle(Qt::RoundJoin);
    painter.setPen(line);
    for (const std::vector<QPointF>& run : drawn.lines)
        if (run.size() > 1) painter.drawPolyline(run.data(), static_cast<int>(run.size()));
    painter.setBrush(colours.color(QPalette::Text));
    painter.setPen(Qt::NoPen);
    for (const QPointF& point : drawn.points) painter.drawEllipse(point, 1.6, 1.6);

    // A lost attempt: a red wedge pointing down from the top edge.
    painter.setBrush(lossColor());
    const double top = area.top() - kLossMark;
    for (const double x : drawn.lossX) {
        const QPointF wedge[] = {{x - kLossMark / 2 - 0.5, top}, {x + kLossMark / 2 + 0.5, top},
                                 {x, top + kLossMark + 1}};
        painter.drawPolygon(wedge, 3);
    }
}

}  // namespace uvv
