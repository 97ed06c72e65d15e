#pragma once

#include <cstdint>

namespace uvv {

// Window lengths are kept in twips; 15 twips make one device-independent pixel (96 dpi). Every
// conversion between the two goes through these functions.
inline constexpr int kTwipsPerPixel = 15;

inline constexpr double pixelsToTwips(double px) { return px * kTwipsPerPixel; }
inline constexpr double twipsToPixels(double twips) { return twips / kTwipsPerPixel; }

// Whole pixels for a length in twips, halves to the even neighbour.
int twipsToWholePixels(double twips);

// Whole pixels that hold at least the length in twips.
int twipsToPixelsRoundedUp(std::int64_t twips);

}  // namespace uvv
