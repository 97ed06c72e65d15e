#include "shell/core/LayoutRules.h"

namespace uvv {

namespace {

enum class Side { Left, Top, Width, Height };

// "+=": read, add, write back; sizes below zero are refused.
void add(LayoutBox& box, Side side, double delta) {
    switch (side) {
        case Side::Left:
            box.left += delta;
            break;
        case Side::Top:
            box.top += delta;
            break;
        case Side::Width:
            if (box.width + delta >= 0) box.width += delta;
            break;
        case Side::Height:
            if (box.height + delta >= 0) box.height += delta;
            break;
    }
}

void setWidth(LayoutBox& box, double width) {
    if (width >= 0) box.width = width;
}

}  // namespace

bool ApplyLayoutCode(const QString& code, LayoutBox& box, double dW, double dH,
                     double windowWidth) {
    const double half = dW / 2;
    if (code == u"R") {
        add(box, Side::Width, dW);
        add(box, Side::Height, dH);
    } else if (code == u"RH") {
        // The upper of two stacked controls that share the height the window gains.
        add(box, Side::Width, dW);
        add(box, Side::Height, dH / 2);
    } else if (code == u"WTH") {
        // The lower of the two: it moves down by the upper's share and grows by its own.
        add(box, Side::Width, dW);
        add(box, Side::Top, dH / 2);
        add(box, Side::Height, dH / 2);
    } else if (code == u"M") {
        add(box, Side::Left, dW);
        add(box, Side::Top, dH);
    } else if (code == u"W") {
        add(box, Side::Width, dW);
    } else if (code == u"WT") {
        add(box, Side::Width, dW);
        add(box, Side::Top, dH);
    } else if (code == u"WT2") {
        add(box, Side::Width, half);
        add(box, Side::Top, dH);
    } else if (code == u"T") {
        add(box, Side::Top, dH);
    } else if (code == u"L") {
        add(box, Side::Left, dW);
    } else if (code == u"L2") {
        add(box, Side::Left, half);
    } else if (code == u"W2") {
        add(box, Side::Width, half);
    } else if (code == u"WL2") {
        add(box, Side::Width, half);
        add(box, Side::Left, half);
        add(box, Side::Height, dH);
    } else if (code == u"WL2NH") {
        add(box, Side::Width, half);
        add(box, Side::Left, half);
        add(box, Side::Top, dH);
    } else if (code == u"StartButton") {
        add(box, Side::Top, dH);
        add(box, Side::Width, half);
    } else if (code == u"StopButton") {
        add(box, Side::Top, dH);
        add(box, Side::Left, half);
        add(box, Side::Width, half);
    } else if (code == u"FindFrame") {
        setWidth(box, windowWidth - 150);
        add(box, Side::Height, dH);
    } else if (code == u"RenameFrame") {
        setWidth(box, windowWidth - 150);
        add(box, Side::Top, dH);
    } else {
        return false;
    }
    return true;
}

}  // namespace uvv
