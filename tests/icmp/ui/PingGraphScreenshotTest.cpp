// The RTT graph as drawn, at 1x and 2x scaling and with a light and a dark palette: the ground,
// the loss marks at the top edge and the points where the model puts them.
#include "icmp/ui/PingGraph.h"

#include <QColor>
#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

namespace uvv {
namespace {

struct Look {
    double scale;
    QColor base;
    QColor text;
};

// The image of `graph` at `scale` device pixels per logical pixel.
QImage shot(PingGraph& graph, double scale) {
    QImage image(graph.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    graph.render(&image);
    return image;
}

// The colour at logical point `p` of an image drawn at `scale`.
QColor at(const QImage& image, QPointF p, double scale) {
    return image.pixelColor(QPoint(int(p.x() * scale), int(p.y() * scale)));
}

bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

TEST(PingGraphScreenshot, LossMarksPointsAndGroundAtEachScaleAndPalette) {
    const Look looks[] = {
        {1.0, QColor(255, 255, 255), QColor(0, 0, 0)},
        {2.0, QColor(255, 255, 255), QColor(0, 0, 0)},
        {1.0, QColor(30, 30, 30), QColor(230, 230, 230)},
        {2.0, QColor(30, 30, 30), QColor(230, 230, 230)},
    };
    for (const Look& look : looks) {
        PingGraph graph;
        QPalette palette = graph.palette();
        palette.setColor(QPalette::Base, look.base);
        palette.setColor(QPalette::Text, look.text);
        graph.setPalette(palette);
        graph.resize(200, 60);
        // Answered, lost, answered, answered, lost.
        for (const std::optional<std::int64_t> t :
             {std::optional<std::int64_t>(2000), std::optional<std::int64_t>(),
              std::optional<std::int64_t>(8000), std::optional<std::int64_t>(4000),
              std::optional<std::int64_t>()})
            graph.addAttempt(t);
        const PingPlot plot = graph.plot();
        ASSERT_EQ(plot.points.size(), 3u);
        ASSERT_EQ(plot.lossX.size(), 2u);

        const QImage image = shot(graph, look.scale);
        ASSERT_EQ(image.width(), int(200 * look.scale));
        const std::string where = "scale " + std::to_string(look.scale) + " base " +
                                  look.base.name().toStdString();
        // The ground away from anything drawn is the palette's base colour.
        EXPECT_TRUE(near(at(image, {190, 50}, look.scale), look.base)) << where;
        // Each lost attempt: a red mark just under the top edge, above the plot area.
        const double markY = graph.plotArea().top() - 2;
        for (const double x : plot.lossX)
            EXPECT_TRUE(near(at(image, {x, markY}, look.scale), PingGraph::lossColor()))
                << where << " x " << x;
        // Each answered attempt: a point in the palette's text colour.
        for (const QPointF& p : plot.points)
            EXPECT_TRUE(near(at(image, p, look.scale), look.text))
                << where << " point " << p.x() << "," << p.y();
        // Nothing red where an answered attempt's column meets the top edge.
        EXPECT_FALSE(near(at(image, {plot.points[0].x(), markY}, look.scale), PingGraph::lossColor()))
            << where;
    }
}

}  // namespace
}  // namespace uvv
