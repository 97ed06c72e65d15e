#pragma once

#include "shell/core/LayoutRules.h"

#include <QHash>
#include <QPointer>
#include <QRect>

#include <cstdint>
#include <functional>

class QWidget;

namespace uvv {

// Moves and stretches the controls of a window when it is resized, by the layout code each
// control carries in its "Tag" property. The first pass records the window's size as the baseline
// and the minimum; later passes apply each code to the change since the previous pass. Exact
// (fractional) twip geometry is kept per control and written as rounded pixels, so growing and
// shrinking back restores the first layout.
class LayoutEngine {
public:
    LayoutEngine(QWidget* window, std::function<void()> afterPass);

    // Forget the baseline: the next resize becomes the first pass.
    void reset();
    // Called from the window's resize event.
    void handleResize();

    // Window sizes in twips; LastWidth 0 means no pass has run yet.
    std::int32_t LastWidth = 0;
    std::int32_t LastHeight = 0;
    std::int32_t InitialWidth = 0;
    std::int32_t InitialHeight = 0;

private:
    struct Placement {
        QPointer<QWidget> widget;  // null once the control is gone (its address may be reused)
        LayoutBox exact;      // twips
        QRect written;        // the pixels last written
    };

    void ApplyLayout();
    void applyTo(QWidget* widget, const QString& code, double dW, double dH, double windowWidth);

    QPointer<QWidget> window_;
    std::function<void()> afterPass_;
    QHash<QWidget*, Placement> placements_;
};

}  // namespace uvv
