// The Localhost page through the real window: the report built when the page comes to the front
// and on Refresh, the row copy, the report file's body and the NetBIOS button.

#include "WindowHarness.h"
#include "shell/ui/ResultTable.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace uvv::test {
namespace {

class LocalInfoPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.facts.uptime = 129600000;
        w.facts.processors = 4;
        w.facts.memoryFacts = {536330240, 268435456, 0, 0};
        w.facts.resolverConfig = QStringLiteral("nameserver 198.18.0.53\n");
        NetworkInterface eth;
        eth.index = 2;
        eth.name = QStringLiteral("eth0");
        eth.ipv4 = {Ipv4Bytes{198, 18, 0, 10}, Ipv4Bytes{198, 18, 1, 10}};
        eth.hardwareAddress = QByteArray::fromHex("525400abcdef");
        eth.kind = LinkKind::Ethernet;
        eth.running = true;
        w.facts.interfaces.interfaces = {eth};
        w.facts.defaultRoute = QStringLiteral("eth0");
    }
    QTreeWidget* table() { return w.find<QTreeWidget>(QStringLiteral("LILV")); }
    QStringList items() {
        QStringList out;
        for (int i = 0; i < table()->topLevelItemCount(); ++i) out << table()->topLevelItem(i)->text(0);
        return out;
    }
    QString valueOf(const QString& item) {
        for (int i = 0; i < table()->topLevelItemCount(); ++i)
            if (table()->topLevelItem(i)->text(0) == item) return table()->topLevelItem(i)->text(1);
        return QStringLiteral("<no row>");
    }

    WindowHarness w;
};

TEST_F(LocalInfoPageTest, SelectingThePageBuildsTheReportFromAnEmptyTableEachTime) {
    w.selectTool(9);
    const QStringList first = items();
    ASSERT_EQ(first.value(0), QStringLiteral("--- Network Information"));
    EXPECT_EQ(first.last(), QStringLiteral("Free Virtual Memory"));
    EXPECT_EQ(valueOf(QStringLiteral("Local Hostname")), QStringLiteral("ws1"));
    EXPECT_EQ(valueOf(QStringLiteral("Resolved Hostname")), QStringLiteral("ws1"));
    EXPECT_EQ(valueOf(QStringLiteral("NIC #0 IP Address")), QStringLiteral("198.18.0.10"));
    EXPECT_EQ(valueOf(QStringLiteral("NIC #0 MAC Address")), QStringLiteral("52-54-00-AB-CD-EF"));
    EXPECT_EQ(valueOf(QStringLiteral("NIC #0 Interface")), QStringLiteral("eth0"));
    // Both addresses of the one adapter are listed under it.
    EXPECT_EQ(items().count(QStringLiteral("NIC #0 IP Address")), 2);
    EXPECT_FALSE(items().contains(QStringLiteral("NIC #1 IP Address")));
    EXPECT_EQ(valueOf(QStringLiteral("DNS Server #1")), QStringLiteral("198.18.0.53"));
    EXPECT_EQ(valueOf(QStringLiteral("Up Time")), QStringLiteral("1 Days, 12 Hours, 0 Minutes, 0 Seconds"));
    EXPECT_EQ(w.window().statusText(), QStringLiteral("Localhost Information Loaded"));
    EXPECT_FALSE(w.window().state().Busy);
    EXPECT_TRUE(w.prompts.messages.isEmpty());

    w.selectTool(1);
    w.selectTool(9);
    EXPECT_EQ(items(), first);
    w.clickAndSettle(w.find<QPushButton>(QStringLiteral("LIRefresh")));
    EXPECT_EQ(items(), first);
    EXPECT_EQ(table()->columnCount(), 2);
    EXPECT_EQ(table()->headerItem()->text(1), QStringLiteral("Value"));
}

TEST_F(LocalInfoPageTest, ADoubleClickCopiesTheRowAndTheReportHoldsTheTable) {
    w.selectTool(9);
    QTreeWidgetItem* row = table()->topLevelItem(1);
    table()->setCurrentItem(row);
    emit table()->itemDoubleClicked(row, 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Local Hostname : ws1"));
    EXPECT_EQ(w.window().statusText(), QStringLiteral("Data In Row 2 Copied To Clipboard"));
    const QString body = ListToText(table(), 2);
    EXPECT_TRUE(body.startsWith(QStringLiteral("Item\tValue\t\r\n--- Network Information\t \t\r\nLocal Hostname\tws1\t\r\n")))
        << body.toStdString();
}

TEST_F(LocalInfoPageTest, TheNetBiosButtonOpensTheDialogForTheLocalHost) {
    w.selectTool(9);
    QString host;
    w.onModal = [&](QDialog& dialog) {
        host = dialog.findChild<QLineEdit*>(QStringLiteral("NetBiosHost"))->text();
        return int(QDialog::Accepted);
    };
    w.clickAndSettle(w.find<QPushButton>(QStringLiteral("NetBiosButton")));
    EXPECT_EQ(w.modalTitles, QStringList{QStringLiteral("DOD Uvazeza Vuvor - NetBIOS Query")});
    EXPECT_EQ(host, QStringLiteral("ws1"));
}

}  // namespace
}  // namespace uvv::test
