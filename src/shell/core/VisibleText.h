#pragma once

#include <QString>
#include <QStringView>

namespace uvv {

// True for a character that changes how the text around it shows instead of showing itself: the
// C0 controls, DEL, the C1 controls (U+0080 to U+009F), the bidirectional embeddings and
// overrides (U+202A to U+202E) and isolates (U+2066 to U+2069).
bool IsHiddenControl(char16_t c);

// What shows in place of such a character: the control picture of a C0 control or DEL (U+2400 +
// code, U+2421), "[U+XXXX]" for the others. Any other character as it is.
QString VisibleControl(char16_t c);

// Outside text as it is to be shown: every hidden control shown by VisibleControl, except those
// listed in `keep` (a text box keeps its tabs and line ends, say). Reports and exports keep the
// text as received; only what is shown goes through here.
QString ShowControls(const QString& text, QStringView keep = {});

}  // namespace uvv
