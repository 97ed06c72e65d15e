#pragma once

#include <QString>

namespace uvv {

// A control's place in twips, kept exactly (halves of odd changes included).
struct LayoutBox {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const LayoutBox&, const LayoutBox&) = default;
};

// Applies the layout code `code` to `box` for a window that changed by dW x dH twips since the
// previous pass and is now `windowWidth` twips wide. Each write is made in the order the code
// lists them; a write the control would refuse (a negative width or height) is skipped and the
// other writes still happen. Unknown codes (letter case counts) leave the box alone and give
// false.
bool ApplyLayoutCode(const QString& code, LayoutBox& box, double dW, double dH,
                     double windowWidth);

}  // namespace uvv
