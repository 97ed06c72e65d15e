#include "localinfo/ui/LocalInfoPage.h"

#include "shell/ui/ResultTable.h"

namespace uvv {

LocalInfoPage::LocalInfoPage(Shell& shell, QWidget* frame, QObject* parent)
    : QObject(parent), shell_(shell) {
    ui.setupUi(frame);
}

const PageEntry& LocalInfoPage::entry() const {
    // The page is never reopened at the next start: it stores the DNS page.
    static const PageEntry e{9, QStringLiteral("Localhost"), QStringLiteral("LocalInfo"),
                             QStringLiteral("Localhost Information (Your Machine)"), false, 1};
    return e;
}

TableLayout LocalInfoPage::tableLayout() const {
    return {150, {{QStringLiteral("Item"), 5}, {QStringLiteral("Value"), 15}}};
}

PageReport LocalInfoPage::report() const {
    return {QStringLiteral("localinfo.txt"),
            QStringLiteral("Output From the Localhost Information Utility..."),
            {},
            ListToText(ui.LILV, 2)};
}

}  // namespace uvv
