#include "icmp/ui/OutsideTextDelegate.h"

#include "shell/core/VisibleText.h"

namespace uvv {

QString OutsideTextDelegate::displayText(const QVariant& value, const QLocale& locale) const {
    return ShowControls(QStyledItemDelegate::displayText(value, locale));
}

}  // namespace uvv
