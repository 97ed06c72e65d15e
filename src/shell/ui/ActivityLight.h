#pragma once

#include <QColor>
#include <QWidget>

namespace uvv {

// One activity light: a filled disc in its own fill colour, ringed in the palette's text colour
// so that a black or dark grey disc stays visible on a dark window as well as on a light one.
// The widget itself paints no background and carries no palette of its own.
class ActivityLight : public QWidget {
    Q_OBJECT

public:
    explicit ActivityLight(QWidget* parent = nullptr);

    // The disc's fill; a new colour repaints the light on the next paint.
    QColor color() const { return color_; }
    void setColor(const QColor& color);

    // The ring drawn around the disc: the window text colour of the widget's palette.
    QColor outlineColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_{64, 64, 64};
};

}  // namespace uvv
