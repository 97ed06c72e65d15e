#include "TabOrder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <cstddef>

namespace uvv {

namespace {

// A widget or a block of widgets at its place on the page.
struct Placed {
    QRect rect;
    QWidget* widget;  // a widget that takes focus, or a container read as one block
    bool block;
};

bool takesTabFocus(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) != 0; }

bool hasTabStops(const QWidget* w) {
    for (const QWidget* child : w->findChildren<QWidget*>())
        if (takesTabFocus(child)) return true;
    return false;
}

// Sorts into reading order: rows from top to bottom, each row from left to right. A widget joins
// the row begun by the widget above it when its top lies above that widget's middle.
void sortReadingOrder(std::vector<Placed>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const Placed& a, const Placed& b) { return a.rect.top() < b.rect.top(); });
    std::vector<Placed> sorted;
    size_t i = 0;
    while (i < items.size()) {
        const int middle = items[i].rect.center().y();
        size_t end = i + 1;
        while (end < items.size() && items[end].rect.top() < middle) ++end;
        std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(i),
                         items.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const Placed& a, const Placed& b) {
                             return a.rect.left() < b.rect.left();
                         });
        sorted.insert(sorted.end(), items.begin() + static_cast<std::ptrdiff_t>(i),
                      items.begin() + static_cast<std::ptrdiff_t>(end));
        i = end;
    }
    items = std::move(sorted);
}

void collect(QWidget* container, QWidget* page, const std::vector<QWidget*>& over,
             std::vector<QWidget*>& out) {
    std::vector<Placed> items;
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isHidden()) continue;
        if (takesTabFocus(child))
            items.push_back({QRect(child->mapTo(page, QPoint(0, 0)), child->size()), child, false});
        else if (hasTabStops(child))
            items.push_back({QRect(child->mapTo(page, QPoint(0, 0)), child->size()), child, true});
    }
    if (container == page)
        for (QWidget* w : over)
            items.push_back(
                {QRect(page->mapFrom(page->window(), w->mapTo(w->window(), QPoint(0, 0))),
                       w->size()),
                 w, false});
    sortReadingOrder(items);
    for (const Placed& item : items) {
        if (item.block)
            collect(item.widget, page, {}, out);
        else
            out.push_back(item.widget);
    }
}

enum class Kind { Input, Button, Result };

Kind kindOf(const QWidget* w) {
    if (qobject_cast<const QTreeWidget*>(w)) return Kind::Result;
    if (auto* box = qobject_cast<const QPlainTextEdit*>(w); box && box->isReadOnly())
        return Kind::Result;
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return Kind::Input;
    if (qobject_cast<const QAbstractButton*>(w)) return Kind::Button;
    return Kind::Input;
}

}  // namespace

std::vector<QWidget*> PageTabOrder(QWidget* page, const std::vector<QWidget*>& over) {
    std::vector<QWidget*> inReadingOrder;
    collect(page, page, over, inReadingOrder);
    std::vector<QWidget*> order;
    for (Kind kind : {Kind::Input, Kind::Button, Kind::Result})
        for (QWidget* w : inReadingOrder)
            if (kindOf(w) == kind) order.push_back(w);
    return order;
}

void ApplyTabOrder(const std::vector<QWidget*>& widgets) {
    for (size_t i = 0; i + 1 < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i], widgets[i + 1]);
}

}  // namespace uvv
