#include "icmp/ui/EchoPageFixture.h"
#include "icmp/ui/IcmpPageFakes.h"

#include "shell/core/AppInfo.h"
#include "icmp/core/PingTraceroute.h"
#include "icmp/ui/PingTarget.h"
#include "icmp/ui/TraceroutePage.h"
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
    icmp.addReply(0, {198, 18, 2, 2}, 9, 2);
    auto page = makePage(engine);
    const int starts = SocketsStartCount();
    hostBox.setEditText(QStringLiteral("target.test"));
    QCoro::waitFor(page->TRStartButton_Click());

    ASSERT_EQ(page->form().TRLV->topLevelItemCount(), 2);
    EXPECT_EQ(row(*page, 0), QStringList({"01", "198.18.1.2", "5", "Hostname Not Resolved"}));
    EXPECT_EQ(row(*page, 1), QStringList({"02", "198.18.2.2", "9", "Hostname Not Resolved"}));
    const QList<RecordedEcho> sent = icmp.sends();
    ASSERT_EQ(sent.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(sent[i].options.Ttl, 1 + i);
        EXPECT_EQ(sent[i].data, QByteArray("TR"));
        EXPECT_EQ(sent[i].timeoutMs, 2700);
        EXPECT_EQ(sent[i].replyBufferSize, 405);
        EXPECT_EQ(sent[i].destination, networkAddress(198, 18, 2, 2));
    }
    EXPECT_EQ(icmp.opened, 1);
    EXPECT_EQ(icmp.closed, 1);
    // Only the target's own name was looked up.
    EXPECT_EQ(resolver.reverseLookups(), QStringList({"198.18.2.2"}));
    EXPECT_TRUE(shell.statusTexts.contains(QStringLiteral("Tracing Route To target.test")));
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
}

TEST_F(TraceroutePageTest, ATargetThatNeverAnswersGives255Rows) {
    auto page = makePage(engine);
    hostBox.setEditText(QStringLiteral("198.18.2.2"));
    QCoro::waitFor(page->TRStartButton_Click());
    QTreeWidget* table = page->form().TRLV;
    ASSERT_EQ(table->topLevelItemCount(), 255);
    EXPECT_EQ(row(*page, 0), QStringList({"01", "0.0.0.0", "0", "Hostname Not Resolved"}));
    EXPECT_EQ(table->topLevelItem(98)->text(0), QStringLiteral("99"));
    EXPECT_EQ(table->topLevelItem(99)->text(0), QStringLiteral("100"));
    EXPECT_EQ(table->topLevelItem(254)->text(0), QStringLiteral("255"));
    EXPECT_EQ(icmp.sends().first().options.Ttl, 1);
    EXPECT_EQ(icmp.sends().last().options.Ttl, 255);
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Traceroute Complete"));
}

TEST_F(TraceroutePageTest, AProbeWithoutAnswerDoesNotRepeatThePreviousHop) {
    SilentAfterFirstService silent;
    silent.firstHop = {198, 18, 1, 2};
    silent.firstMs = 4;
    PingTraceroute silentEngine{silent};
    auto page = makePage(silentEngine);
    hostBox.setEditText(QStringLiteral("198.18.2.2"));
    QCoro::waitFor(page->TRStartButton_Click());
    ASSERT_EQ(page->form().TRLV->topLevelItemCount(), 255);
    EXPECT_EQ(row(*page, 0)[1], QStringLiteral("198.18.1.2"));
    EXPECT_EQ(row(*page, 1), QStringList({"02", "0.0.0.0", "0", "Hostname Not Resolved"}));
}

TEST_F(TraceroutePageTest, StopDuringAProbeEndsItAtOnceWithoutARow) {
    GatedIcmpService gated;
    gated.answer.Address = {198, 18, 1, 2};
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
