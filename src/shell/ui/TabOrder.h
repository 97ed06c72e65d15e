#pragma once

#include <QRect>

#include <vector>

class QWidget;

namespace uvv {

// The order in which Tab runs through a tool page: the page's inputs (text boxes, drop-down
// lists, check boxes, option buttons) in reading order, then its push buttons in reading order,
// then its result tables and read-only text boxes. `page` is searched for every widget that
// takes focus by Tab and is not hidden inside it; a group of controls (a frame) is read as one
// block, whole, at its own place. `over` are widgets outside `page` that stand over it and
// belong to it (the shared host box), placed by where they stand.
std::vector<QWidget*> PageTabOrder(QWidget* page, const std::vector<QWidget*>& over = {});

// Chains `widgets` in the given order for Tab. Tab from the last reaches the first again, once
// the widgets not listed are hidden or take no focus.
void ApplyTabOrder(const std::vector<QWidget*>& widgets);

}  // namespace uvv
