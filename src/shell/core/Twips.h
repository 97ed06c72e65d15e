#pragma once

namespace uvv {

// Window lengths are kept in twips; 15 twips make one device-independent pixel (96 dpi).
inline constexpr double kTwipsPerPixel = 15.0;

inline constexpr double pixelsToTwips(double px) { return px * kTwipsPerPixel; }
inline constexpr double twipsToPixels(double twips) { return twips / kTwipsPerPixel; }

}  // namespace uvv
