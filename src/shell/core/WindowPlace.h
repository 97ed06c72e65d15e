#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace uvv {

class SettingsStore;

// Where the main window stood and how large it was when it was last closed.
struct WindowPlace {
    // The top-left corner of its frame; none when it was never stored or cannot be read, and the
    // window system places the window.
    std::optional<QPoint> position;
    QSize size;  // pixels
    bool maximized = false;
};

// Reads the window's place from section "Settings", keys "WindowLeft", "WindowTop",
// "WindowWidth", "WindowHeight" and "WindowMaximized". A width or height that is missing, not a
// whole number, or outside 1 to 100000 gives `designSize` (both sides together); a position
// coordinate that is missing or not a whole number within ±100000 gives no position.
WindowPlace ReadWindowPlace(const SettingsStore& store, QSize designSize);

// Writes the window's place under the keys ReadWindowPlace reads: whole numbers in decimal,
// "True" or "False" for maximised.
void WriteWindowPlace(SettingsStore& store, const WindowPlace& place);

// The rectangle moved (and, where it is larger, shrunk) so that it lies wholly on one of the
// screens' available areas: the one it overlaps most, or the first when it overlaps none. The
// rectangle is returned as it is when there are no screens.
QRect KeepOnScreen(const QRect& wanted, const QList<QRect>& screens);

}  // namespace uvv
