#pragma once

#include <QFocusFrame>

class QApplication;

namespace uvv {

// A ring in the palette's highlight colour drawn round whichever control has the keyboard focus,
// in every window of the program. The widget style alone marks the focus of some controls only
// faintly (a focused button) or not at all (an empty table, a text box), so the ring makes it
// plain for every one. It lets the mouse through and follows the control as it moves.
class FocusRing : public QFocusFrame {
    Q_OBJECT

public:
    // Starts following the focus of `app`; again does nothing.
    static void install(QApplication* app);
    // The ring showing now, or nullptr when no control has the focus.
    static FocusRing* current();
    // The control the ring is drawn round for a widget that took the focus: an editable combo
    // box or spin box rather than its inner line edit.
    static QWidget* ringedControl(QWidget* focused);

    explicit FocusRing(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace uvv
