#include "shell/core/Twips.h"

#include "shell/core/Numbers.h"

namespace uvv {

int twipsToWholePixels(double twips) { return static_cast<int>(roundHalfEven(twipsToPixels(twips))); }

int twipsToPixelsRoundedUp(std::int64_t twips) {
    return static_cast<int>((twips + kTwipsPerPixel - 1) / kTwipsPerPixel);
}

}  // namespace uvv
