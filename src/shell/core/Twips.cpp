#include "shell/core/Twips.h"

#include "shell/core/Numbers.h"

#include <cmath>

namespace uvv {

namespace {

TwipScale current;

double factor(Axis axis) { return axis == Axis::Horizontal ? current.x : current.y; }

double sane(double f) { return std::isfinite(f) && f > 0 ? f : 1.0; }

}  // namespace

void SetTwipScale(TwipScale scale) { current = {sane(scale.x), sane(scale.y)}; }

TwipScale CurrentTwipScale() { return current; }

double pixelsToTwips(double px, Axis axis) { return px * kTwipsPerPixel / factor(axis); }

double twipsToPixels(double twips, Axis axis) { return twips / kTwipsPerPixel * factor(axis); }

int twipsToWholePixels(double twips, Axis axis) {
    return static_cast<int>(roundHalfEven(twipsToPixels(twips, axis)));
}

}  // namespace uvv
