#include "localinfo/ui/LocalInfoPage.h"

#include "localinfo/core/LocalInfo.h"
#include "netbios/ui/NetBiosForm.h"
#include "shell/core/Shell.h"
#include "shell/core/Waits.h"
#include "shell/ui/ResultTable.h"

namespace uvv {

LocalInfoPage::LocalInfoPage(Shell& shell, QWidget* frame, QObject* parent)
    : QObject(parent), shell_(shell) {
    ui.setupUi(frame);
    connect(ui.LIRefresh, &QPushButton::clicked, this, [this] { BuildLocalInfoReport(); });
    connect(ui.NetBiosButton, &QPushButton::clicked, this, [this] { NetBiosButton_Click(); });
    connect(ui.LILV, &QTreeWidget::itemDoubleClicked, this,
            [this] { CopySelectedRow(shell_, ui.LILV, 1); });
}

void LocalInfoPage::BuildLocalInfoReport() {
    if (shell_.busy()) return;
    shell_.BeginActivity();
    ui.LILV->clear();
    letEventsRun();
    AppendLocalInfoRows(shell_, [this](const QString& item, const QString& value) { addRow(item, value); });
}

void LocalInfoPage::addRow(const QString& item, const QString& value) {
    auto* row = new QTreeWidgetItem(ui.LILV, {item, value});
    ui.LILV->scrollToItem(row);
}

void LocalInfoPage::NetBiosButton_Click() {
    if (shell_.busy()) return;
    OpenNetBiosForm(shell_, ui.LILV->window());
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
