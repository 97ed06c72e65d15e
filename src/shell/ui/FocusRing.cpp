#include "shell/ui/FocusRing.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPointer>

namespace uvv {

namespace {

// One ring for the program. It lives among the focused control's siblings, so it goes when
// their parent does; the pointer then reads null and the next focus change makes another.
QPointer<FocusRing>& ring() {
    static QPointer<FocusRing> instance;
    return instance;
}

bool installed = false;

void follow(QWidget* now) {
    QWidget* control = FocusRing::ringedControl(now);
    if (control == nullptr || control->isWindow()) {
        if (ring()) ring()->setWidget(nullptr);
        return;
    }
    if (!ring()) ring() = new FocusRing;
    ring()->setWidget(control);
}

}  // namespace

void FocusRing::install(QApplication* app) {
    if (installed || app == nullptr) return;
    installed = true;
    QObject::connect(app, &QApplication::focusChanged, app,
                     [](QWidget*, QWidget* now) { follow(now); });
    follow(QApplication::focusWidget());
}

FocusRing* FocusRing::current() {
    FocusRing* r = ring();
    return r != nullptr && r->widget() != nullptr ? r : nullptr;
}

QWidget* FocusRing::ringedControl(QWidget* focused) {
    if (focused == nullptr) return nullptr;
    QWidget* parent = focused->parentWidget();
    if (qobject_cast<QComboBox*>(parent) != nullptr ||
        qobject_cast<QAbstractSpinBox*>(parent) != nullptr)
        return parent;
    return focused;
}

FocusRing::FocusRing(QWidget* parent) : QFocusFrame(parent) {
    setObjectName(QStringLiteral("FocusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void FocusRing::paintEvent(QPaintEvent*) {
    if (widget() == nullptr) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::Active, QPalette::Highlight));
    pen.setWidthF(2.0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
}

}  // namespace uvv
