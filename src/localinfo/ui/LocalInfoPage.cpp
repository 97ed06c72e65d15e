#include "localinfo/ui/LocalInfoPage.h"

#include "localinfo/core/LocalInfo.h"
#include "netbios/ui/NetBiosForm.h"
#include "shell/core/Shell.h"
#include "shell/ui/ResultTable.h"

namespace uvv {

LocalInfoPage::LocalInfoPage(Shell& shell, QWidget* frame, QObject* parent)
    : QObject(parent), shell_(shell) {
    ui.setupUi(frame);
    connect(ui.LIRefresh, &QPushButton::clicked, this,
            [this] { shell_.launch(BuildLocalInfoReport()); });
    connect(ui.NetBiosButton, &QPushButton::clicked, this,
            [this] { shell_.launch(NetBiosButton_Click()); });
    connect(ui.LILV, &QTreeWidget::itemDoubleClicked, this,
            [this] { CopySelectedRow(shell_, ui.LILV, 1); });
}

void LocalInfoPage::selected() { shell_.launch(BuildLocalInfoReport()); }

QCoro::Task<> LocalInfoPage::BuildLocalInfoReport() {
    if (shell_.busy()) co_return;
    shell_.BeginActivity();
    shell_.state().StopRequested = false;
    ui.LILV->clear();
    LocalInfoRowSink sink = [this](const QString& item, const QString& value) { addRow(item, value); };
    co_await AppendLocalInfoRows(shell_, std::move(sink));
}

void LocalInfoPage::addRow(const QString& item, const QString& value) {
    auto* row = new QTreeWidgetItem(ui.LILV, {item, value});
    ui.LILV->scrollToItem(row);
}

QCoro::Task<> LocalInfoPage::NetBiosButton_Click() {
    co_await OpenNetBiosForm(shell_, ui.LILV->window());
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
