#include "shell/ui/ActivityLight.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace uvv {

ActivityLight::ActivityLight(QWidget* parent) : QWidget(parent) {}

void ActivityLight::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

QColor ActivityLight::outlineColor() const { return palette().color(QPalette::WindowText); }

QSize ActivityLight::sizeHint() const { return {14, 12}; }

void ActivityLight::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The largest circle that fits, inset by half the ring's width so the ring is not clipped.
    const qreal ring = 1.0;
    const qreal diameter = std::min(width(), height()) - ring;
    const QRectF disc((width() - diameter) / 2.0, (height() - diameter) / 2.0, diameter, diameter);
    painter.setPen(QPen(outlineColor(), ring));
    painter.setBrush(color_);
    painter.drawEllipse(disc);
}

}  // namespace uvv
