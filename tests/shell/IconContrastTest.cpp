// The program's pictures stay visible on a dark window as well as on a light one: wherever the
// edge of a picture has about the colour of the window behind it, a clearly different colour
// (an outline or a light rim) runs right beside it.
#include "shell/ui/Icons.h"
#include "support/Contrast.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace uvv {
namespace {

struct Picture {
    std::string name;
    QIcon icon;
    int size;  // logical pixels, as shown
};

std::vector<Picture> pictures() {
    std::vector<Picture> all;
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13})
        all.push_back({"tool " + std::to_string(i), icons::toolIcon(i), 20});
    for (int i = 1; i <= icons::kResponseTimeIconCount; ++i)
        all.push_back({"response time " + std::to_string(i), icons::responseTimeIcon(i), 16});
    for (int i = 1; i <= icons::kDnsSectionIconCount; ++i)
        all.push_back({"DNS section " + std::to_string(i), icons::dnsSectionIcon(i), 16});
    all.push_back({"manage hosts", icons::manageHostsIcon(), 32});
    all.push_back({"save", icons::saveIcon(), 32});
    all.push_back({"exit", icons::exitIcon(), 32});
    all.push_back({"close", icons::closeIcon(), 24});
    all.push_back({"go", icons::goIcon(), 16});
    return all;
}

using test::ContrastRatio;

// The edge pixels of the picture drawn on `window` that blend into the window with no clearly
// different pixel within `reach`.
int hiddenEdgePixels(const QImage& picture, const QColor& window, int reach) {
    QImage shown(picture.size(), QImage::Format_RGB32);
    shown.fill(window);
    {
        QPainter painter(&shown);
        painter.drawImage(0, 0, picture);
    }
    const int w = picture.width(), h = picture.height();
    auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && qAlpha(picture.pixel(x, y)) >= 128;
    };
    auto distinct = [&](int x, int y, double ratio) {
        return inside(x, y) && ContrastRatio(shown.pixelColor(x, y), window) >= ratio;
    };
    int hidden = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!inside(x, y)) continue;
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) ||
                              !inside(x, y + 1);
            if (!edge || distinct(x, y, 1.5)) continue;
            bool rimmed = false;
            for (int dy = -reach; dy <= reach && !rimmed; ++dy)
                for (int dx = -reach; dx <= reach && !rimmed; ++dx) rimmed = distinct(x + dx, y + dy, 3.0);
            if (!rimmed) ++hidden;
        }
    return hidden;
}

TEST(IconContrast, EveryPictureKeepsAVisibleEdgeOnLightAndDarkWindows) {
    const struct {
        const char* name;
        QColor window;
    } windows[] = {
        {"light", QColor(239, 239, 239)}, {"white", QColor(255, 255, 255)},
        {"dark", QColor(53, 53, 53)},     {"darker", QColor(34, 32, 32)},
        {"dark table", QColor(61, 61, 61)},
    };
    for (const Picture& p : pictures()) {
        ASSERT_FALSE(p.icon.isNull()) << p.name;
        for (qreal scale : {1.0, 2.0}) {
            QImage image = p.icon.pixmap(QSize(p.size, p.size), scale)
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32);
            image.setDevicePixelRatio(1);  // compared pixel for pixel, not drawn at logical size
            ASSERT_GE(image.width(), int(p.size * scale) - 1) << p.name;
            for (const auto& w : windows)
                EXPECT_EQ(hiddenEdgePixels(image, w.window, int(scale)), 0)
                    << p.name << " at " << scale << "x on a " << w.name << " window";
        }
    }
}

}  // namespace
}  // namespace uvv
