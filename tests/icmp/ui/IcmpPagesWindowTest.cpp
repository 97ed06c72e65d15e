// The Ping, Traceroute and IP scanner pages inside the real main window, driven through its
// widgets, with a scripted echo service and a table resolver.
#include "WindowHarness.h"

#include "shell/core/AppInfo.h"
#include "shell/ui/Page.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "support/TableRows.h"

#include <gtest/gtest.h>

namespace uvv::test {
namespace {

class IcmpPagesWindowTest : public ::testing::Test {
protected:
    IcmpPagesWindowTest() {
        w.resolver.forward.insert(QStringLiteral("far.test"), Ipv4Bytes{198, 18, 0, 9});
        w.resolver.forward.insert(QStringLiteral("198.18.0.9"), Ipv4Bytes{198, 18, 0, 9});
        w.resolver.reverse.insert(QStringLiteral("198.18.0.9"), QStringLiteral("far.test"));
        w.resolver.reverse.insert(QStringLiteral("198.18.0.1"), QStringLiteral("router.test"));
    }
    void openTool(int index, const QString& host) {
        w.selectTool(index);
        w.find<QComboBox>(QStringLiteral("HostNameBox"))->setEditText(host);
    }
    QStringList row(const char* table, int i) {
        return rowTexts(w.find<QTreeWidget>(QString::fromLatin1(table)), i);
    }
    int rows(const char* table) {
        return w.find<QTreeWidget>(QString::fromLatin1(table))->topLevelItemCount();
    }

    WindowHarness w;
};

TEST_F(IcmpPagesWindowTest, PingThroughTheWindow) {
    w.icmp.addReply(0, {198, 18, 0, 9}, 12, 4, 60);
    w.icmp.addReply(11010);
    openTool(4, QStringLiteral("far.test"));
    w.find<QComboBox>(QStringLiteral("PacketTTL"))->setCurrentIndex(31);
    w.find<QLineEdit>(QStringLiteral("PingTimes"))->setText(QStringLiteral("2"));
    w.clickAndSettle(w.find<QPushButton>(QStringLiteral("PingStart")));

    ASSERT_EQ(rows("PINGLV"), 2);
    // The TTL column shows what the reply arrived with; a lost attempt has no time and no TTL.
    EXPECT_EQ(row("PINGLV", 0), QStringList({"198.18.0.9", "4", "12", "60", "Success"}));
    EXPECT_EQ(row("PINGLV", 1), QStringList({"198.18.0.9", "0", "", "", "Request Timed Out"}));
    EXPECT_EQ(w.find<QLabel>(QStringLiteral("PingStats"))->text(),
              QStringLiteral("2 Sent, 1 Received, 50% Loss, RTT Min/Avg/Max/Mdev = "
                             "12.0/12.0/12.0/0.0 ms"));
    EXPECT_EQ(w.icmp.sends()[0].options.Ttl, 32);
    EXPECT_EQ(w.window().statusText(), QStringLiteral("Ping Complete"));
    EXPECT_TRUE(w.find<QPushButton>(QStringLiteral("PingStart"))->isEnabled());
    EXPECT_FALSE(w.find<QPushButton>(QStringLiteral("PingStop"))->isEnabled());
    EXPECT_EQ(w.find<QComboBox>(QStringLiteral("HostNameBox"))->findText(QStringLiteral("far.test")) >= 0,
              true);
}

TEST_F(IcmpPagesWindowTest, PingReportKeepsTheStatusOfAnUnreachableRow) {
    w.icmp.addReply(11002, {198, 18, 0, 1}, 3, 0, 254);
    openTool(4, QStringLiteral("198.18.0.9"));
    w.find<QLineEdit>(QStringLiteral("PingTimes"))->setText(QStringLiteral("1"));
    w.clickAndSettle(w.find<QPushButton>(QStringLiteral("PingStart")));
    ASSERT_EQ(rows("PINGLV"), 1);
    // The router that said so, its time and the TTL its message arrived with.
    EXPECT_EQ(row("PINGLV", 0),
              QStringList({"198.18.0.1", "0", "3.00", "254", "Network Unreachable"}));
    EXPECT_EQ(w.window().page(4)->report().body,
              QStringLiteral("IP Address\tBytes\tMS\tTTL\tStatus\t\r\n"
                             "198.18.0.1\t0\t3.00\t254\tNetwork Unreachable\t\r\n"
                             "1 Sent, 0 Received, 100% Loss\r\n"));
}

TEST_F(IcmpPagesWindowTest, TracerouteThroughTheWindow) {
    w.icmp.addReply(11013, {198, 18, 0, 1}, 3);
    w.icmp.addReply(0, {198, 18, 0, 9}, 8);
    openTool(3, QStringLiteral("198.18.0.9"));
    w.clickAndSettle(w.find<QPushButton>(QStringLiteral("TRStartButton")));
    ASSERT_EQ(rows("TRLV"), 2);
    // Times below 10 ms show two decimals.
    EXPECT_EQ(row("TRLV", 0), QStringList({"01", "198.18.0.1", "3.00", "Hostname Not Resolved"}));
    EXPECT_EQ(row("TRLV", 1), QStringList({"02", "198.18.0.9", "8.00", "Hostname Not Resolved"}));
    EXPECT_EQ(w.window().statusText(), QStringLiteral("Traceroute Complete"));
}

TEST_F(IcmpPagesWindowTest, IpScanThroughTheWindow) {
    openTool(2, QStringLiteral("far.test"));
    w.clickAndSettle(w.find<QPushButton>(QStringLiteral("LoadIP")));
    EXPECT_EQ(w.find<QLineEdit>(QStringLiteral("StartIP"))->text(), QStringLiteral("198.18.0.9"));
    w.find<QLineEdit>(QStringLiteral("StartIP"))->setText(QStringLiteral("198.18.0.1"));
    w.find<QLineEdit>(QStringLiteral("EndIP"))->setText(QStringLiteral("2"));
    w.clickAndSettle(w.find<QPushButton>(QStringLiteral("IPScanStart")));
    ASSERT_EQ(rows("IPSCANLV"), 2);
    EXPECT_EQ(row("IPSCANLV", 0), QStringList({"198.18.0.1", "router.test"}));
    EXPECT_EQ(row("IPSCANLV", 1), QStringList({"198.18.0.2", "Not Found"}));
    EXPECT_EQ(w.window().statusText(), QStringLiteral("Finished Scanning"));
}

TEST_F(IcmpPagesWindowTest, MissingIcmpIsExplainedOnceAcrossPingAndTraceroute) {
    w.icmp.openFails = true;
    w.prompts.messages.clear();
    openTool(4, QStringLiteral("198.18.0.9"));
    w.find<QLineEdit>(QStringLiteral("PingTimes"))->setText(QStringLiteral("1"));
    w.clickAndSettle(w.find<QPushButton>(QStringLiteral("PingStart")));
    openTool(3, QStringLiteral("198.18.0.9"));
    w.clickAndSettle(w.find<QPushButton>(QStringLiteral("TRStartButton")));
    ASSERT_EQ(w.prompts.messages.size(), 1);
    EXPECT_EQ(w.prompts.messages[0].text, w.icmp.unavailableReason());
    EXPECT_EQ(w.prompts.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(w.prompts.messages[0].caption, kAppTitle);
    EXPECT_EQ(row("PINGLV", 0)[4], QStringLiteral("General Failure"));
    EXPECT_EQ(rows("TRLV"), 0);
}

}  // namespace
}  // namespace uvv::test
