#include "shell/ui/LayoutEngine.h"

#include "shell/core/Twips.h"

#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace uvv {

namespace {

// A window side in whole twips.
std::int32_t toTwips(int pixels, Axis axis) {
    return static_cast<std::int32_t>(std::lround(pixelsToTwips(pixels, axis)));
}

LayoutBox boxOf(const QRect& r) {
    return {pixelsToTwips(r.x(), Axis::Horizontal), pixelsToTwips(r.y(), Axis::Vertical),
            pixelsToTwips(r.width(), Axis::Horizontal), pixelsToTwips(r.height(), Axis::Vertical)};
}

QRect pixelsOf(const LayoutBox& b) {
    return QRect(twipsToWholePixels(b.left, Axis::Horizontal),
                 twipsToWholePixels(b.top, Axis::Vertical),
                 twipsToWholePixels(b.width, Axis::Horizontal),
                 twipsToWholePixels(b.height, Axis::Vertical));
}

}  // namespace

LayoutEngine::LayoutEngine(QWidget* window, std::function<void()> afterPass)
    : window_(window), afterPass_(std::move(afterPass)) {}

void LayoutEngine::reset() { LastWidth = 0; }

void LayoutEngine::handleResize() {
    if (window_ == nullptr) return;
    if (window_->isMinimized() || (window_->windowState() & Qt::WindowMinimized)) return;
    const QSize size = window_->size();
    if (LastWidth != 0 &&
        (toTwips(size.width(), Axis::Horizontal) < InitialWidth ||
         toTwips(size.height(), Axis::Vertical) < InitialHeight)) {
        // Never smaller than the first size. The window answers with a resize event of its own,
        // which runs this handling in full.
        // The first size in whole twips comes back to the same pixels.
        const QSize minimum(twipsToWholePixels(InitialWidth, Axis::Horizontal),
                            twipsToWholePixels(InitialHeight, Axis::Vertical));
        window_->resize(size.expandedTo(minimum));
        // Where the window system delivers that event later, this pass waits for it.
        if (window_->size() != size.expandedTo(minimum)) return;
    }
    ApplyLayout();
}

void LayoutEngine::ApplyLayout() {
    const std::int32_t width = toTwips(window_->width(), Axis::Horizontal);
    const std::int32_t height = toTwips(window_->height(), Axis::Vertical);
    if (LastWidth == 0) {
        InitialWidth = LastWidth = width;
        InitialHeight = LastHeight = height;
        placements_.clear();
        return;
    }
    const double dW = double(width) - LastWidth;
    const double dH = double(height) - LastHeight;
    if (dW != 0 || dH != 0) {
        const QList<QWidget*> controls = window_->findChildren<QWidget*>();
        for (QWidget* w : controls) {
            const QVariant tag = w->property("Tag");
            if (!tag.isValid()) continue;
            applyTo(w, tag.toString(), dW, dH, width);
        }
    }
    LastWidth = width;
    LastHeight = height;
    if (afterPass_) afterPass_();
}

void LayoutEngine::applyTo(QWidget* widget, const QString& code, double dW, double dH,
                           double windowWidth) {
    auto it = placements_.find(widget);
    if (it == placements_.end() || it->widget.isNull()) {
        it = placements_.insert(widget,
                                Placement{widget, boxOf(widget->geometry()), widget->geometry()});
    } else if (it->written != widget->geometry()) {
        // Someone else placed the control since the last pass: start from where it is now.
        it->exact = boxOf(widget->geometry());
    }
    if (!ApplyLayoutCode(code, it->exact, dW, dH, windowWidth)) return;
    const QRect target = pixelsOf(it->exact);
    if (target != widget->geometry()) widget->setGeometry(target);
    it->written = widget->geometry();
}

}  // namespace uvv
