#pragma once

namespace uvv {

// Window lengths are kept in twips. With the design font, 15 twips make one device-independent
// pixel (96 dpi); with a larger window font each axis has more pixels per twip by the twip scale,
// as dialog units do, so the design geometry grows with the font. Every conversion between twips
// and pixels goes through these functions.
inline constexpr int kTwipsPerPixel = 15;

enum class Axis { Horizontal, Vertical };

// Pixels per design pixel on each axis.
struct TwipScale {
    double x = 1.0;
    double y = 1.0;
};

// The scale every later conversion uses; factors that are not positive numbers count as 1.
void SetTwipScale(TwipScale scale);
TwipScale CurrentTwipScale();

double pixelsToTwips(double px, Axis axis);
double twipsToPixels(double twips, Axis axis);

// Whole pixels for a length in twips, halves to the even neighbour.
int twipsToWholePixels(double twips, Axis axis);

}  // namespace uvv
