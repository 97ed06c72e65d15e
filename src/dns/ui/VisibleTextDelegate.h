#pragma once

#include <QStyledItemDelegate>

namespace uvv {

// Draws a result table's texts with every control character made visible (ShowControls); the
// items keep the texts as received, so that a copied row and the report carry them unchanged.
// Line ends stay line ends: a record's data text may have several lines.
class VisibleTextDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

}  // namespace uvv
