#include "shell/ui/DesignScale.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QLayout>
#include <QMainWindow>
#include <QRect>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace uvv {

namespace {

// The forms were drawn for a 9 pt sans-serif font (DejaVu Sans at 96 dpi): its average width of
// the 52 Latin letters and its line height, in device-independent pixels.
constexpr double kDesignCharWidth = 7.41;
constexpr double kDesignLineHeight = 13.97;

const char* const kDesignGeometry = "DesignGeometry";

QRect designGeometry(QWidget* w) {
    const QVariant kept = w->property(kDesignGeometry);
    if (kept.isValid()) return kept.toRect();
    w->setProperty(kDesignGeometry, w->geometry());
    return w->geometry();
}

int scaled(int designPixels, Axis axis) {
    return twipsToWholePixels(double(designPixels) * kTwipsPerPixel, axis);
}

// Plain widgets, frames and group boxes hold hand-placed controls; every other control draws its
// own insides, which are left to it.
bool holdsControls(const QWidget* w) {
    const QMetaObject* type = w->metaObject();
    return type == &QWidget::staticMetaObject || type == &QFrame::staticMetaObject ||
           type == &QGroupBox::staticMetaObject;
}

// A main window's layout places all of its parts (central widget, tool bar, status bar).
bool managedByLayout(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    if (parent == nullptr) return false;
    if (qobject_cast<const QMainWindow*>(parent) != nullptr) return true;
    return parent->layout() != nullptr && parent->layout()->indexOf(w) >= 0;
}

void scaleChildren(QWidget* parent) {
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) continue;
        const bool internal = child->objectName().isEmpty() ||
                              child->objectName().startsWith(QLatin1String("qt_"));
        if (!internal && !managedByLayout(child)) {
            const QRect design = designGeometry(child);
            child->setGeometry(scaled(design.x(), Axis::Horizontal),
                               scaled(design.y(), Axis::Vertical),
                               scaled(design.width(), Axis::Horizontal),
                               scaled(design.height(), Axis::Vertical));
        }
        if (holdsControls(child)) scaleChildren(child);
    }
}

}  // namespace

TwipScale TwipScaleForFont(const QFont& font) {
    const QFontMetricsF metrics(font);
    const double width =
        metrics.horizontalAdvance(
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
        52.0;
    return {std::max(1.0, width / kDesignCharWidth),
            std::max(1.0, metrics.height() / kDesignLineHeight)};
}

void ScaleDesignGeometry(QWidget* root) {
    SetTwipScale(TwipScaleForFont(root->font()));
    const QRect design = designGeometry(root);
    QSize size(scaled(design.width(), Axis::Horizontal), scaled(design.height(), Axis::Vertical));
    root->resize(size);
    scaleChildren(root);
    // A main window's tool bar and status bar take their own heights, so its central widget is
    // made tall enough for its lowest control and the design's 4 px margin below it.
    auto* main = qobject_cast<QMainWindow*>(root);
    if (main == nullptr || main->centralWidget() == nullptr || main->layout() == nullptr) return;
    main->layout()->activate();
    QWidget* central = main->centralWidget();
    int bottom = 0;
    for (const QWidget* child : central->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow()) bottom = std::max(bottom, child->geometry().bottom() + 1);
    const int missing = bottom + scaled(4, Axis::Vertical) - central->height();
    if (missing > 0) {
        size.rheight() += missing;
        root->resize(size);
        main->layout()->activate();
    }
}

}  // namespace uvv
