#include "dns/ui/VisibleTextDelegate.h"

#include "shell/core/VisibleText.h"

namespace uvv {

QString VisibleTextDelegate::displayText(const QVariant& value, const QLocale& locale) const {
    if (value.typeId() == QMetaType::QString)
        return QStyledItemDelegate::displayText(ShowControls(value.toString(), u"\r\n"), locale);
    return QStyledItemDelegate::displayText(value, locale);
}

}  // namespace uvv
