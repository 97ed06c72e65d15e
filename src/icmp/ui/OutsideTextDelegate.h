#pragma once

#include <QStyledItemDelegate>

namespace uvv {

// Shows the cells of a result-table column that hold outside text (host names from the
// resolver) with every control character made visible (ShowControls). The cells keep the text as
// received, so that a copied row and the report carry it unchanged.
class OutsideTextDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

}  // namespace uvv
