// Closing the real main window while a tool's run waits: the run stops, the settings are written
// once and the event loop ends well within a second, without the process having to be ended from
// outside the run. Each case starts a run that would otherwise wait for a long time: a ping in its
// delay, a trace whose probes are never answered, a sweep whose look-up hangs, a port scan in its
// wait, a DNS query to a server that never answers, a run waiting on one of its message boxes and
// the NetBIOS dialog waiting for a reply. The TCP queries to silent hosts are closed the same way
// in the integration tests, where their well-known ports can be served.

#include "CloseDuringRun.h"
#include "WindowHarness.h"

#include "dns/ui/CannedResolver.h"
#include "netbios/core/NetBiosModule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <functional>

namespace uvv::test {
namespace {

// The settings file's text.
QString settingsText(const WindowHarness& w) {
    QFile file(w.settingsFile);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

TEST(CloseDuringRun, PingInALongDelay) {
    WindowHarness w;
    w.resolver.addHost(QStringLiteral("far.test"), {Ipv4Bytes{198, 18, 0, 9}});
    w.resolver.addName(Ipv4Bytes{198, 18, 0, 9}, QStringLiteral("far.test"));
    w.icmp.addReply(0, {198, 18, 0, 9}, 5, 4);
    w.selectTool(4);
    w.find<QComboBox>(QStringLiteral("HostNameBox"))->setEditText(QStringLiteral("far.test"));
    w.find<QLineEdit>(QStringLiteral("PingTimes"))->setText(QStringLiteral("3"));
    w.find<QLineEdit>(QStringLiteral("PingDelay"))->setText(QStringLiteral("600"));
    ExpectCloseEndsTheRun(
        w, [&] { w.find<QPushButton>(QStringLiteral("PingStart"))->click(); },
        [&] { return w.window().statusText() == QStringLiteral("Delaying For 600 Seconds..."); });
    EXPECT_EQ(w.icmp.sends().size(), 1);
    // What the page held at the close is stored.
    const QString stored = settingsText(w);
    EXPECT_TRUE(stored.contains(QStringLiteral("PingDelay=600"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("LastButton=4"))) << stored.toStdString();
}

TEST(CloseDuringRun, TraceWhoseProbesAreNeverAnswered) {
    WindowHarness w;
    w.icmp.silentWhenEmpty = true;
    w.selectTool(3);
    w.find<QComboBox>(QStringLiteral("HostNameBox"))->setEditText(QStringLiteral("127.0.0.1"));
    ExpectCloseEndsTheRun(
        w, [&] { w.find<QPushButton>(QStringLiteral("TRStartButton"))->click(); },
        [&] { return !w.icmp.sends().isEmpty(); });
    EXPECT_EQ(w.icmp.sends().size(), 1);
}

TEST(CloseDuringRun, SweepWhoseLookUpHangs) {
    WindowHarness w;
    // The look-up of the second address takes its time on its thread.
    w.resolver.whileReverse = [](const QString& address) {
        if (address == QStringLiteral("198.18.3.2")) QThread::msleep(3000);
    };
    w.selectTool(2);
    w.find<QLineEdit>(QStringLiteral("StartIP"))->setText(QStringLiteral("198.18.3.1"));
    w.find<QLineEdit>(QStringLiteral("EndIP"))->setText(QStringLiteral("200"));
    ExpectCloseEndsTheRun(
        w, [&] { w.find<QPushButton>(QStringLiteral("IPScanStart"))->click(); },
        [&] { return w.resolver.reverseLookups().contains(QStringLiteral("198.18.3.2")); });
}

TEST(CloseDuringRun, PortScanInItsWait) {
    WindowHarness w;
    // A port that takes the connection and says nothing: the scan sits in the port's wait.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    w.selectTool(7);
    w.find<QRadioButton>(QStringLiteral("ScanRemotePorts"))->click();
    w.find<QLineEdit>(QStringLiteral("PortScanIP"))->setText(QStringLiteral("127.0.0.1"));
    w.find<QLineEdit>(QStringLiteral("ScanBeginPort"))->setText(QString::number(silent.serverPort()));
    w.find<QLineEdit>(QStringLiteral("ScanEndPort"))->setText(QString::number(silent.serverPort()));
    w.find<QLineEdit>(QStringLiteral("PScanMS"))->setText(QStringLiteral("60"));
    ExpectCloseEndsTheRun(
        w, [&] { w.find<QPushButton>(QStringLiteral("ScanPortsButton"))->click(); },
        [&] { return w.window().statusText().startsWith(QStringLiteral("Scanning Port ")); });
}

TEST(CloseDuringRun, DnsQueryToAServerThatNeverAnswers) {
    CannedResolver* resolver = nullptr;
    WindowHarness w(QString(), [&resolver] {
        auto r = std::make_unique<CannedResolver>();
        r->holdUntilStopped = true;
        resolver = r.get();
        return r;
    });
    w.find<QComboBox>(QStringLiteral("DNSServer"))->setEditText(QStringLiteral("198.18.0.53"));
    w.find<QComboBox>(QStringLiteral("HostNameBox"))->setEditText(QStringLiteral("example.test"));
    w.prompts.messages.clear();
    ExpectCloseEndsTheRun(
        w, [&] { w.find<QPushButton>(QStringLiteral("DNSQuery"))->click(); },
        [&] { return !resolver->asked().isEmpty(); });
    // The stopped query tells nothing.
    EXPECT_TRUE(w.prompts.messages.isEmpty());
}

TEST(CloseDuringRun, ARunWaitingOnItsMessageBox) {
    WindowHarness w;
    // The trace's "Could Not Resolve Hostname" box (asked for by resolving host names) stays open
    // until the close.
    w.prompts.holdUntilClose = &w.window().stopSignal();
    w.selectTool(3);
    w.find<QCheckBox>(QStringLiteral("ResolveHosts"))->setChecked(true);
    w.find<QComboBox>(QStringLiteral("HostNameBox"))->setEditText(QStringLiteral("198.18.77.1"));
    ExpectCloseEndsTheRun(
        w, [&] { w.find<QPushButton>(QStringLiteral("TRStartButton"))->click(); },
        [&] { return w.prompts.boxesOpen == 1; });
    EXPECT_EQ(w.prompts.texts(),
              QStringList{QStringLiteral("Could Not Resolve Hostname Using The IP Address.")});
    EXPECT_EQ(w.prompts.boxesOpen, 0);
    // The close stopped the trace before its first probe.
    EXPECT_TRUE(w.icmp.sends().isEmpty());
}

TEST(CloseDuringRun, NetBiosDialogWaitingForAReply) {
    // A name service on the local host's port 137 that never answers.
    QUdpSocket silent;
    if (!silent.bind(QHostAddress::LocalHost, kNetBiosNamePort))
        GTEST_SKIP() << "cannot bind 127.0.0.1:137 (needs root, and a free port)";
    // The dialog really opens, modal to the window; the close is what ends it.
    WindowHarness w(QString(), {}, WindowHarness::Dialogs::Opened);
    w.selectTool(9);
    w.prompts.messages.clear();
    QList<QByteArray> requests;
    QObject::connect(&silent, &QUdpSocket::readyRead, [&] {
        while (silent.hasPendingDatagrams()) requests << silent.receiveDatagram().data();
    });
    // The dialog opens without asking; its Query Host button sends the request.
    const auto openAndQuery = [&] {
        w.find<QPushButton>(QStringLiteral("NetBiosButton"))->click();
        QDialog* dialog = w.window().findChild<QDialog*>();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QPushButton*>(QStringLiteral("QueryHostButton"))->click();
    };
    ExpectCloseEndsTheRun(
        w, openAndQuery,
        [&] { return !requests.isEmpty() && w.window().findChild<QDialog*>() != nullptr; });
    EXPECT_EQ(requests.size(), 1);
    EXPECT_TRUE(w.prompts.messages.isEmpty());
}

}  // namespace
}  // namespace uvv::test
