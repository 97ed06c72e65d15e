#pragma once

#include "shell/core/Twips.h"

class QFont;
class QWidget;

namespace uvv {

// How much larger than the design font `font` is on each axis, as dialog units measure it: its
// average character width and its line height against those of the design font. A smaller font
// keeps the design geometry (1), so pictures and icons sized for it stay whole.
TwipScale TwipScaleForFont(const QFont& font);

// Sets the twip scale for the font of `root`, and places `root` and every control that its forms
// position by hand (not a layout) at their design geometry converted at that scale. The design geometry is what the control had the
// first time it came here, so calling this again after more controls were added leaves the
// earlier ones where the design puts them.
void ScaleDesignGeometry(QWidget* root);

}  // namespace uvv
