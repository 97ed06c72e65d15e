#include "icmp/ui/EchoPageFixture.h"
#include "icmp/ui/IcmpPageFakes.h"

#include "shell/core/AppInfo.h"
#include "icmp/core/PingTraceroute.h"
#include "icmp/ui/PingTarget.h"
#include "icmp/ui/TraceroutePage.h"
#include "icmp/ui/EchoRowIcon.h"
#include "net/core/CommonWinsock.h"

#include <QComboBox>
#include <QGroupBox>
#include <QTimer>
#include <QTreeWidget>

#include "support/TableRows.h"

#include <gtest/gtest.h>

namespace uvv::test {
namespace {

class TraceroutePageTest : public EchoPageFixture {
protected:
    TraceroutePageTest() {
        resolver.forward.insert(QStringLiteral("target.test"), Ipv4Bytes{198, 18, 2, 2});
        resolver.reverse.insert(QStringLiteral("198.18.2.2"), QStringLiteral("target.test"));
        resolver.reverse.insert(QStringLiteral("198.18.1.2"), QStringLiteral("router.test"));
    }
    std::unique_ptr<TraceroutePage> makePage(PingTraceroute& engine) {
        return std::make_unique<TraceroutePage>(shell, &frame, &hostBox, engine, target);
    }
    static QStringList row(const TraceroutePage& page, int i) {
        return rowTexts(page.form().TRLV, i);
    }
};

TEST_F(TraceroutePageTest, TracesFromTimeToLiveOneOnOneHandleUntilTheTargetAnswers) {
    icmp.addReply(11013, {198, 18, 1, 2}, 5);
    icmp.addReply(0, {198, 18, 2, 2}, 12, 2);
    auto page = makePage(engine);
    const int starts = SocketsStartCount();
    hostBox.setEditText(QStringLiteral("target.test"));
    QCoro::waitFor(page->TRStartButton_Click());

    ASSERT_EQ(page->form().TRLV->topLevelItemCount(), 2);
    EXPECT_EQ(row(*page, 0), QStringList({"01", "198.18.1.2", "5.00", "Hostname Not Resolved"}));
    EXPECT_EQ(row(*page, 1), QStringList({"02", "198.18.2.2", "12", "Hostname Not Resolved"}));
    const QList<RecordedEcho> sent = icmp.sends();
    ASSERT_EQ(sent.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(sent[i].options.Ttl, 1 + i);
        EXPECT_EQ(sent[i].data, QByteArray("TR"));
        // Each probe waits the echo time-out the Ping page sets, 500 ms unless changed.
        EXPECT_EQ(sent[i].timeoutMs, 500);
        EXPECT_EQ(sent[i].replyBufferSize, 405);
        EXPECT_EQ(sent[i].destination, QHostAddress(QStringLiteral("198.18.2.2")));
    }
    EXPECT_EQ(icmp.opened, 1);
    EXPECT_EQ(icmp.closed, 1);
    EXPECT_EQ(icmp.families, QList<IcmpService::Family>({QAbstractSocket::IPv4Protocol}));
    // Names are not asked for: no reverse look-up at all, and the status line names the
    // address.
    EXPECT_TRUE(resolver.reverseLookups().isEmpty());
    EXPECT_TRUE(shell.prompts.messages.isEmpty());
    EXPECT_TRUE(shell.statusTexts.contains(QStringLiteral("Tracing Route To 198.18.2.2")));
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Traceroute Complete"));
    EXPECT_TRUE(shell.state().StopRequested);
    EXPECT_TRUE(page->form().TRStartButton->isEnabled());
    EXPECT_FALSE(page->form().TRStopButton->isEnabled());
    EXPECT_EQ(hostBox.itemText(0), QStringLiteral("target.test"));
    EXPECT_EQ(target.TargetAddress, QStringLiteral("198.18.2.2"));
    EXPECT_EQ(SocketsStartCount(), starts);
}

TEST_F(TraceroutePageTest, ResolvedHopNamesOrNotFound) {
    icmp.addReply(11013, {198, 18, 1, 2}, 5);
    icmp.addReply(11013, {198, 18, 1, 77}, 6);
    icmp.addReply(0, {198, 18, 2, 2}, 9);
    auto page = makePage(engine);
    page->form().ResolveHosts->setChecked(true);
    hostBox.setEditText(QStringLiteral("198.18.2.2"));
    QCoro::waitFor(page->TRStartButton_Click());
    ASSERT_EQ(page->form().TRLV->topLevelItemCount(), 3);
    EXPECT_EQ(row(*page, 0)[3], QStringLiteral("router.test"));
    EXPECT_EQ(row(*page, 1)[3], QStringLiteral("Not Found"));
    EXPECT_EQ(row(*page, 2)[3], QStringLiteral("target.test"));
    EXPECT_TRUE(shell.statusTexts.contains(QStringLiteral("Tracing Route To target.test")));
}

TEST_F(TraceroutePageTest, ATargetWithoutANameIsNamedByItsAddress) {
    for (const bool resolve : {false, true}) {
        shell.prompts.messages.clear();
        shell.statusTexts.clear();
        icmp.addReply(0, {198, 18, 2, 9}, 4);
        auto page = makePage(engine);
        page->form().ResolveHosts->setChecked(resolve);
        hostBox.setEditText(QStringLiteral("198.18.2.9"));
        QCoro::waitFor(page->TRStartButton_Click());
        EXPECT_TRUE(shell.statusTexts.contains(QStringLiteral("Tracing Route To 198.18.2.9")))
            << resolve;
        // Only the look-up that was asked for may say that the address has no name.
        EXPECT_EQ(shell.prompts.texts(),
                  resolve ? QStringList({"Could Not Resolve Hostname Using The IP Address."})
                          : QStringList())
            << resolve;
    }
    EXPECT_EQ(resolver.reverseLookups(), QStringList({"198.18.2.9", "198.18.2.9"}));
}

TEST_F(TraceroutePageTest, ADestinationUnreachableAnswerEndsTheTraceSayingWhich) {
    const struct {
        const char* router;
        std::uint8_t type;
        std::uint8_t code;
        std::int32_t status;
        const char* name;
    } cases[] = {
        {"198.18.1.2", 3, 0, 11002, "Network Unreachable"},
        {"198.18.1.2", 3, 1, 11003, "Host Unreachable"},
        {"198.18.1.2", 3, 3, 11005, "Port Unreachable"},
        {"198.18.1.2", 3, 13, 11003, "Communication Prohibited"},
        {"fd00:2::2", 1, 1, 11003, "Communication Prohibited"},
        {"fd00:2::2", 1, 3, 11003, "Host Unreachable"},
        {"fd00:2::2", 1, 0, 11002, "Network Unreachable"},
    };
    for (const auto& c : cases) {
        ScriptedIcmpService service;
        PingTraceroute localEngine{service};
        EchoReply hop;
        hop.Address = QHostAddress(QStringLiteral("198.18.1.1"));
        hop.RoundTripMicroseconds = 1000;
        hop.Status = 11013;
        hop.IcmpType = 11;
        service.addReply(hop);
        EchoReply unreachable;
        unreachable.Address = QHostAddress(QString::fromLatin1(c.router));
        unreachable.RoundTripMicroseconds = 2500;
        unreachable.Status = c.status;
        unreachable.IcmpType = c.type;
        unreachable.IcmpCode = c.code;
        service.addReply(unreachable);
        QGroupBox localFrame;
        TraceroutePage page(shell, &localFrame, &hostBox, localEngine, target);
        hostBox.setEditText(QStringLiteral("198.18.2.2"));
        QCoro::waitFor(page.TRStartButton_Click());
        ASSERT_EQ(page.form().TRLV->topLevelItemCount(), 2) << c.name;
        EXPECT_EQ(rowTexts(page.form().TRLV, 1),
                  QStringList({"02", QString::fromLatin1(c.router), "2.50", c.name}));
        EXPECT_EQ(service.sends().size(), 2) << c.name;  // not on to hop 255
        EXPECT_EQ(shell.lastStatus(), QStringLiteral("Traceroute Complete"));
    }
    // With names asked for, the router's name stands beside what it said.
    EchoReply prohibited;
    prohibited.Address = QHostAddress(QStringLiteral("198.18.1.2"));
    prohibited.Status = 11003;
    prohibited.IcmpType = 3;
    prohibited.IcmpCode = 10;
    icmp.addReply(prohibited);
    auto page = makePage(engine);
    page->form().ResolveHosts->setChecked(true);
    hostBox.setEditText(QStringLiteral("198.18.2.2"));
    QCoro::waitFor(page->TRStartButton_Click());
    ASSERT_EQ(page->form().TRLV->topLevelItemCount(), 1);
    EXPECT_EQ(row(*page, 0)[3], QStringLiteral("Communication Prohibited (router.test)"));
}

TEST_F(TraceroutePageTest, IPv6TargetsAreTracedOnAnIPv6Handle) {
    resolver.addHost(QStringLiteral("six.test"), QList<QHostAddress>{QHostAddress(QStringLiteral("fd00:3::2"))});
    EchoReply hop;
    hop.Address = QHostAddress(QStringLiteral("fd00:1::1"));
    hop.RoundTripMicroseconds = 310;
    hop.Status = 11013;
    hop.IcmpType = 3;
    icmp.addReply(hop);
    EchoReply end;
    end.Address = QHostAddress(QStringLiteral("fd00:3::2"));
    end.RoundTripMicroseconds = 20400;
    end.IcmpType = 129;
    icmp.addReply(end);
    auto page = makePage(engine);
    hostBox.setEditText(QStringLiteral("six.test"));
    QCoro::waitFor(page->TRStartButton_Click());
    ASSERT_EQ(page->form().TRLV->topLevelItemCount(), 2);
    EXPECT_EQ(row(*page, 0), QStringList({"01", "fd00:1::1", "0.31", "Hostname Not Resolved"}));
    EXPECT_EQ(row(*page, 1), QStringList({"02", "fd00:3::2", "20", "Hostname Not Resolved"}));
    EXPECT_EQ(icmp.families, QList<IcmpService::Family>({QAbstractSocket::IPv6Protocol}));
    EXPECT_EQ(icmp.sends()[0].destination, QHostAddress(QStringLiteral("fd00:3::2")));
    EXPECT_TRUE(shell.statusTexts.contains(QStringLiteral("Tracing Route To fd00:3::2")));
}

TEST_F(TraceroutePageTest, ATargetThatNeverAnswersGives255Rows) {
    auto page = makePage(engine);
    hostBox.setEditText(QStringLiteral("198.18.2.2"));
    QCoro::waitFor(page->TRStartButton_Click());
    QTreeWidget* table = page->form().TRLV;
    ASSERT_EQ(table->topLevelItemCount(), 255);
    // A hop that never answered says so, with no address or time of its own and the no-reply
    // icon; the report row reads the same.
    EXPECT_EQ(row(*page, 0), QStringList({"01", "*", "", "Request Timed Out"}));
    EXPECT_EQ(table->topLevelItem(0)->icon(0).cacheKey(), EchoRowIcon(std::nullopt).cacheKey());
    EXPECT_TRUE(page->report().body.contains(QStringLiteral("\r\n01\t*\t\tRequest Timed Out\t\r\n")));
    EXPECT_EQ(table->topLevelItem(98)->text(0), QStringLiteral("99"));
    EXPECT_EQ(table->topLevelItem(99)->text(0), QStringLiteral("100"));
    EXPECT_EQ(table->topLevelItem(254)->text(0), QStringLiteral("255"));
    EXPECT_EQ(icmp.sends().first().options.Ttl, 1);
    EXPECT_EQ(icmp.sends().last().options.Ttl, 255);
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Traceroute Complete"));
}

TEST_F(TraceroutePageTest, AProbeWithoutAnswerDoesNotRepeatThePreviousHop) {
    SilentAfterFirstService silent;
    silent.firstHop = QHostAddress(QStringLiteral("198.18.1.2"));
    silent.firstMs = 4;
    PingTraceroute silentEngine{silent};
    auto page = makePage(silentEngine);
    hostBox.setEditText(QStringLiteral("198.18.2.2"));
    QCoro::waitFor(page->TRStartButton_Click());
    ASSERT_EQ(page->form().TRLV->topLevelItemCount(), 255);
    EXPECT_EQ(row(*page, 0)[1], QStringLiteral("198.18.1.2"));
    EXPECT_EQ(row(*page, 1), QStringList({"02", "*", "", "Request Timed Out"}));
}

TEST_F(TraceroutePageTest, StopDuringAProbeEndsItAtOnceWithoutARow) {
    GatedIcmpService gated;
    gated.answer.Address = QHostAddress(QStringLiteral("198.18.1.2"));
    gated.answer.Status = 11013;
    PingTraceroute gatedEngine{gated};
    auto page = makePage(gatedEngine);
    hostBox.setEditText(QStringLiteral("198.18.2.2"));
    // The probe out never gets its answer: Stop ends its wait, and the probe had no outcome.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (gated.sendBlocked()) page->form().TRStopButton->click();
    });
    poll.start(5);
    QCoro::waitFor(page->TRStartButton_Click());
    EXPECT_FALSE(gated.timedOut());
    EXPECT_EQ(page->form().TRLV->topLevelItemCount(), 0);
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Traceroute Complete"));
    EXPECT_TRUE(page->form().TRStartButton->isEnabled());
    EXPECT_FALSE(page->form().TRStopButton->isEnabled());
}

TEST_F(TraceroutePageTest, RepeatedTraceKeepsPerHopStatisticsAndPathChangesUntilStop) {
    // Round 1: both hops answer. Round 2: the target's answer is lost, and the round goes no
    // further than the step the path ended at. Round 3: the first hop answers from another
    // address. Round 4 waits on its first probe until Stop.
    icmp.addReply(11013, {198, 18, 1, 2}, 5);
    icmp.addReply(0, {198, 18, 2, 2}, 12, 2);
    icmp.addReply(11013, {198, 18, 1, 2}, 7);
    icmp.addReply(11010);
    icmp.addReply(11013, {198, 18, 1, 3}, 6);
    icmp.addReply(0, {198, 18, 2, 2}, 8, 2);
    icmp.silentWhenEmpty = true;
    auto page = makePage(engine);
    page->form().TRRepeat->setChecked(true);
    hostBox.setEditText(QStringLiteral("198.18.2.2"));
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (icmp.sends().size() == 7) page->form().TRStopButton->click();
    });
    poll.start(5);
    QCoro::waitFor(page->TRStartButton_Click());

    EXPECT_EQ(icmp.sends().size(), 7);
    QTreeWidget* table = page->form().TRLV;
    ASSERT_EQ(table->columnCount(), 10);
    EXPECT_EQ(table->headerItem()->text(3), QStringLiteral("Loss %"));
    EXPECT_EQ(table->headerItem()->text(9), QStringLiteral("StDev"));
    ASSERT_EQ(table->topLevelItemCount(), 3);
    // Step, address, host name, Loss %, Sent, Last, Avg, Best, Worst, StDev.
    EXPECT_EQ(row(*page, 0), QStringList({"01", "198.18.1.2", "Hostname Not Resolved", "0.0", "3",
                                          "6.0", "6.0", "5.0", "7.0", "1.0"}));
    EXPECT_EQ(row(*page, 1).mid(0, 3), QStringList({"01", "198.18.1.3", "Hostname Not Resolved"}));
    EXPECT_EQ(row(*page, 2), QStringList({"02", "198.18.2.2", "Hostname Not Resolved", "33.3", "3",
                                          "8.0", "10.0", "8.0", "12.0", "2.8"}));
    EXPECT_TRUE(shell.statusTexts.contains(QStringLiteral("Tracing Route To 198.18.2.2 (Round 3)")));
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Traceroute Complete"));
    EXPECT_TRUE(page->form().TRRepeat->isEnabled());
    // The report carries the repeated trace's columns.
    const QString body = page->report().body;
    EXPECT_TRUE(body.contains(QStringLiteral("33.3"))) << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("198.18.1.3"))) << body.toStdString();

    // Unticked, the next trace is the single trace with its four columns.
    page->form().TRRepeat->setChecked(false);
    icmp.silentWhenEmpty = false;
    icmp.addReply(0, {198, 18, 2, 2}, 12, 2);
    QCoro::waitFor(page->TRStartButton_Click());
    EXPECT_EQ(table->columnCount(), 4);
    ASSERT_EQ(table->topLevelItemCount(), 1);
    EXPECT_EQ(row(*page, 0), QStringList({"01", "198.18.2.2", "12", "Hostname Not Resolved"}));
}

TEST_F(TraceroutePageTest, AHostThatDoesNotResolveEndsAtOnce) {
    auto page = makePage(engine);
    new QTreeWidgetItem(page->form().TRLV, QStringList{QStringLiteral("old")});
    hostBox.setEditText(QStringLiteral("nowhere.test"));
    QCoro::waitFor(page->TRStartButton_Click());
    EXPECT_EQ(shell.prompts.texts(), QStringList({"String Passed Is An Invalid IP."}));
    EXPECT_EQ(page->form().TRLV->topLevelItemCount(), 0);
    EXPECT_EQ(icmp.opened, 0);
    EXPECT_TRUE(shell.statusTexts.contains(QStringLiteral("Tracing Route To ")));
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Traceroute Complete"));
    EXPECT_EQ(shell.endActivities, 1);
}

TEST_F(TraceroutePageTest, NoIcmpSocketEndsAtOnceAndIsExplainedOnce) {
    icmp.openFails = true;
    auto page = makePage(engine);
    hostBox.setEditText(QStringLiteral("198.18.2.2"));
    // The reason stands on the status line every time; the notice with how to allow ICMP comes
    // once.
    const QString reason = icmp.unavailableReason();
    for (int run = 0; run < 2; ++run) {
        QCoro::waitFor(page->TRStartButton_Click());
        EXPECT_EQ(page->form().TRLV->topLevelItemCount(), 0);
        EXPECT_EQ(shell.lastStatus(), icmp.unavailableReason().section(u'\n', 0, 0)) << run;
        EXPECT_FALSE(shell.statusTexts.contains(QStringLiteral("Traceroute Complete")));
    }
    ASSERT_EQ(shell.prompts.messages.size(), 1);
    EXPECT_EQ(shell.prompts.messages[0].text, icmp.unavailableReason());
    EXPECT_EQ(shell.prompts.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(shell.prompts.messages[0].caption, kAppTitle);
}

TEST_F(TraceroutePageTest, TheNoticeAlreadyGivenByPingIsNotRepeated) {
    icmp.openFails = true;
    target.icmpNoticeShown = true;
    auto page = makePage(engine);
    hostBox.setEditText(QStringLiteral("198.18.2.2"));
    QCoro::waitFor(page->TRStartButton_Click());
    EXPECT_TRUE(shell.prompts.messages.isEmpty());
}

TEST_F(TraceroutePageTest, ABlankHostOnlySaysSo) {
    auto page = makePage(engine);
    hostBox.setEditText(QString());
    QCoro::waitFor(page->TRStartButton_Click());
    EXPECT_EQ(shell.statusTexts, QStringList({"Must Specify A Hostname or IP Address!"}));
    EXPECT_EQ(icmp.opened, 0);
    EXPECT_EQ(hostBox.count(), 0);
}

}  // namespace
}  // namespace uvv::test
