#include "icmp/ui/EchoPageFixture.h"
#include "icmp/ui/IcmpPageFakes.h"

#include "shell/core/AppInfo.h"
#include "icmp/core/PingTraceroute.h"
#include "icmp/ui/PingPage.h"
#include "icmp/ui/PingTarget.h"
#include "net/core/CommonWinsock.h"

#include <QComboBox>
#include <QGroupBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "support/TableRows.h"

#include <gtest/gtest.h>

namespace uvv::test {
namespace {

class PingPageTest : public EchoPageFixture {
protected:
    PingPageTest() {
        page = std::make_unique<PingPage>(shell, &frame, &hostBox, engine, target);
        resolver.reverse.insert(QStringLiteral("198.18.0.9"), QStringLiteral("far.test"));
        resolver.forward.insert(QStringLiteral("far.test"), Ipv4Bytes{198, 18, 0, 9});
    }

    const Ui::PingPage& ui() const { return page->form(); }
    void setInputs(const QString& host, const QString& times, const QString& delay = "0") {
        hostBox.setEditText(host);
        ui().PingTimes->setText(times);
        ui().PingDelay->setText(delay);
    }
    QStringList row(int i) const { return rowTexts(ui().PINGLV, i); }
    // Presses Stop from inside the run once `sends` echoes have gone out.
    void stopAfterSends(int sends) {
        shell.onTick = [this, sends](int) {
            if (icmp.sends().size() >= sends && ui().PingStop->isEnabled())
                ui().PingStop->click();
        };
    }

    std::unique_ptr<PingPage> page;
};

TEST_F(PingPageTest, AttemptCountIsTheRoundedNumberWithHalvesToEven) {
    const struct {
        const char* times;
        int attempts;
    } cases[] = {{"3", 3}, {"2.5", 2}, {"3.5", 4}, {"1", 1}, {" 2 pings", 2}, {"0.6", 1}};
    for (const auto& c : cases) {
        ScriptedIcmpService service;
        PingTraceroute localEngine{service};
        shell.platform().icmp = &service;
        QGroupBox localFrame;
        PingPage local(shell, &localFrame, &hostBox, localEngine, target);
        hostBox.setEditText(QStringLiteral("198.18.0.9"));
        local.form().PingTimes->setText(QString::fromLatin1(c.times));
        QCoro::waitFor(local.PingStart_Click());
        EXPECT_EQ(local.form().PINGLV->topLevelItemCount(), c.attempts) << c.times;
        EXPECT_EQ(service.sends().size(), c.attempts) << c.times;
        EXPECT_EQ(shell.lastStatus(), QStringLiteral("Ping Complete")) << c.times;
    }
}

TEST_F(PingPageTest, CountsOutOfRangeAreRefusedWithAMessage) {
    for (const char* times : {"32768", "-1", "-0.4", "40000.5"}) {
        shell.prompts.messages.clear();
        setInputs(QStringLiteral("198.18.0.9"), QString::fromLatin1(times));
        QCoro::waitFor(page->PingStart_Click());
        ASSERT_EQ(shell.prompts.messages.size(), 1) << times;
        const ShownMessage& m = shell.prompts.messages.first();
        EXPECT_EQ(m.text, QStringLiteral("The 'Ping Times' Value Cannot Be Over 32,767 or Less "
                                         "Than 0. (0 = Infinite Times)"));
        EXPECT_EQ(m.icon, MessageIcon::Information);
        EXPECT_EQ(m.caption, kAppTitle);
        EXPECT_TRUE(ui().PingStart->isEnabled());
        EXPECT_FALSE(ui().PingStop->isEnabled());
    }
    EXPECT_TRUE(icmp.sends().isEmpty());
    EXPECT_EQ(hostBox.count(), 0);
}

TEST_F(PingPageTest, ZeroAndTextWithoutNumberPingUntilStopAtAttemptOne) {
    for (const char* times : {"0", "abc"}) {
        shell.statusTexts.clear();
        const int before = icmp.sends().size();
        setInputs(QStringLiteral("198.18.0.9"), QString::fromLatin1(times));
        stopAfterSends(before + 5);
        QCoro::waitFor(page->PingStart_Click());
        EXPECT_EQ(icmp.sends().size() - before, 5) << times;
        EXPECT_EQ(ui().PINGLV->topLevelItemCount(), 5) << times;
        EXPECT_EQ(shell.statusTexts.filter(QStringLiteral("(Attempt")).size(), 5);
        for (const QString& s : shell.statusTexts.filter(QStringLiteral("(Attempt")))
            EXPECT_EQ(s, QStringLiteral("Pinging far.test (Attempt 1)"));
    }
}

TEST_F(PingPageTest, TheHighestCountIsALimitNotEndless) {
    setInputs(QStringLiteral("198.18.0.9"), QStringLiteral("32767"));
    stopAfterSends(2);
    QCoro::waitFor(page->PingStart_Click());
    EXPECT_TRUE(shell.prompts.messages.isEmpty());
    EXPECT_EQ(shell.statusTexts.filter(QStringLiteral("(Attempt")),
              QStringList({QStringLiteral("Pinging far.test (Attempt 1)"),
                           QStringLiteral("Pinging far.test (Attempt 2)")}));
}

TEST_F(PingPageTest, RowsShowAddressSizeTimeSentTtlAndTitleCaseStatus) {
    icmp.addReply(0, {198, 18, 0, 9}, 23, 4);
    icmp.addReply(11013, {198, 18, 0, 1}, 7, 0);
    icmp.addReply(11024, {}, 0, 0);
    // The fourth send finds the script empty: a time-out.
    setInputs(QStringLiteral("far.test"), QStringLiteral("4"));
    ui().PingText->setText(QStringLiteral("  PING  "));
    ui().PacketTTL->setCurrentIndex(63);
    QCoro::waitFor(page->PingStart_Click());

    ASSERT_EQ(ui().PINGLV->topLevelItemCount(), 4);
    EXPECT_EQ(row(0), QStringList({"198.18.0.9", "4", "23", "64", "Success"}));
    EXPECT_EQ(row(1), QStringList({"198.18.0.9", "0", "7", "64", "Ttl Expired Transit"}));
    EXPECT_EQ(row(2), QStringList({"198.18.0.9", "0", "0", "64", "Unknown  Msg Returned"}));
    EXPECT_EQ(row(3), QStringList({"198.18.0.9", "0", "0", "64", "Request Timed Out"}));
    const QList<RecordedEcho> sent = icmp.sends();
    ASSERT_EQ(sent.size(), 4);
    for (const RecordedEcho& echo : sent) {
        EXPECT_EQ(echo.data, QByteArray("PING"));
        EXPECT_EQ(echo.options.Ttl, 64);
        EXPECT_EQ(echo.timeoutMs, 500);
        EXPECT_EQ(echo.destination, networkAddress(198, 18, 0, 9));
    }
    EXPECT_FALSE(ui().PINGLV->topLevelItem(0)->icon(0).isNull());
    EXPECT_EQ(target.TargetAddress, QStringLiteral("198.18.0.9"));
    EXPECT_EQ(target.TargetHostName, QStringLiteral("far.test"));
    EXPECT_EQ(hostBox.itemText(0), QStringLiteral("far.test"));
    EXPECT_EQ(shell.statusTexts.first(), QStringLiteral("Pinging far.test..."));
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Ping Complete"));
    EXPECT_EQ(shell.endActivities, 1);
    EXPECT_TRUE(ui().PingStart->isEnabled());
    EXPECT_FALSE(ui().PingStop->isEnabled());
}

TEST_F(PingPageTest, ButtonsAreSwappedWhileRunningAndSocketStartsAreReleased) {
    const int starts = SocketsStartCount();
    bool startEnabledInside = true;
    bool stopEnabledInside = false;
    shell.onTick = [&](int) {
        startEnabledInside = ui().PingStart->isEnabled();
        stopEnabledInside = ui().PingStop->isEnabled();
    };
    setInputs(QStringLiteral("198.18.0.9"), QStringLiteral("2"));
    QCoro::waitFor(page->PingStart_Click());
    EXPECT_FALSE(startEnabledInside);
    EXPECT_TRUE(stopEnabledInside);
    EXPECT_EQ(SocketsStartCount(), starts);
}

TEST_F(PingPageTest, AHostThatDoesNotResolveGivesBadIpFormatRows) {
    setInputs(QStringLiteral("nowhere.test"), QStringLiteral("2"));
    QCoro::waitFor(page->PingStart_Click());
    EXPECT_EQ(shell.prompts.texts(), QStringList({"String Passed Is An Invalid IP."}));
    ASSERT_EQ(ui().PINGLV->topLevelItemCount(), 2);
    // No request has been sent in this program yet, so the time-to-live reads 0.
    EXPECT_EQ(row(1), QStringList({"", "0", "0", "0", "Bad Ip Format"}));
    EXPECT_TRUE(icmp.sends().isEmpty());
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Ping Complete"));
}

TEST_F(PingPageTest, AnAddressWithoutANameIsPingedWithAnEmptyName) {
    setInputs(QStringLiteral("198.18.0.44"), QStringLiteral("1"));
    QCoro::waitFor(page->PingStart_Click());
    EXPECT_EQ(shell.prompts.texts(),
              QStringList({"Could Not Resolve Hostname Using The IP Address."}));
    EXPECT_TRUE(shell.statusTexts.contains(QStringLiteral("Pinging  (Attempt 1)")));
    EXPECT_EQ(row(0)[0], QStringLiteral("198.18.0.44"));
}

TEST_F(PingPageTest, ABlankHostOnlySaysSo) {
    setInputs(QStringLiteral("   "), QStringLiteral("2"));
    QCoro::waitFor(page->PingStart_Click());
    EXPECT_EQ(shell.statusTexts, QStringList({"Must Specify A Hostname or IP Address!"}));
    EXPECT_TRUE(icmp.sends().isEmpty());
    EXPECT_EQ(shell.endActivities, 0);
}

TEST_F(PingPageTest, DelaysOnlyForAPositiveNumber) {
    for (const char* delay : {"0", "-1", "abc"}) {
        setInputs(QStringLiteral("198.18.0.9"), QStringLiteral("2"), QString::fromLatin1(delay));
        QCoro::waitFor(page->PingStart_Click());
        EXPECT_TRUE(shell.statusTexts.filter(QStringLiteral("Delaying")).isEmpty()) << delay;
    }
    setInputs(QStringLiteral("198.18.0.9"), QStringLiteral("1"), QStringLiteral(" 0.05 "));
    QCoro::waitFor(page->PingStart_Click());
    EXPECT_TRUE(shell.statusTexts.contains(QStringLiteral("Delaying For 0.05 Seconds...")));
}

TEST_F(PingPageTest, StopDuringTheDelayEndsTheRunAfterTheDelayWithoutAnotherRow) {
    setInputs(QStringLiteral("198.18.0.9"), QStringLiteral("5"), QStringLiteral("0.3"));
    bool stopSeenWhileDelaying = false;
    shell.onStatus = [&](const QString& text) {
        if (!text.startsWith(QStringLiteral("Delaying For"))) return;
        // Pressed once the delay is under way.
        QTimer::singleShot(0, ui().PingStop, [&] {
            ui().PingStop->click();
            stopSeenWhileDelaying = shell.state().StopRequested;
        });
    };
    QCoro::waitFor(page->PingStart_Click());
    EXPECT_TRUE(stopSeenWhileDelaying);
    EXPECT_EQ(ui().PINGLV->topLevelItemCount(), 1);
    EXPECT_EQ(icmp.sends().size(), 1);
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Ping Complete"));
}

TEST_F(PingPageTest, StopEndsAnEchoInFlightAtOnceWithoutARowForIt) {
    GatedIcmpService gated;
    gated.answer.Status = 0;
    PingTraceroute gatedEngine{gated};
    QGroupBox otherFrame;
    PingPage gatedPage(shell, &otherFrame, &hostBox, gatedEngine, target);
    hostBox.setEditText(QStringLiteral("198.18.0.9"));
    gatedPage.form().PingTimes->setText(QStringLiteral("0"));
    // While the echo is out the window's events run: the click on Stop is handled and ends the
    // echo's wait at once; the attempt had no outcome, so it has no row.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (gated.sendBlocked()) gatedPage.form().PingStop->click();
    });
    poll.start(5);
    QCoro::waitFor(gatedPage.PingStart_Click());
    EXPECT_TRUE(shell.state().StopRequested);
    EXPECT_FALSE(gated.timedOut());
    EXPECT_EQ(gatedPage.form().PINGLV->topLevelItemCount(), 0);
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Ping Complete"));
    EXPECT_FALSE(shell.busy());
}

TEST_F(PingPageTest, NoIcmpSocketIsExplainedOncePerProgramRun) {
    icmp.openFails = true;
    setInputs(QStringLiteral("198.18.0.9"), QStringLiteral("2"));
    QCoro::waitFor(page->PingStart_Click());
    QCoro::waitFor(page->PingStart_Click());
    EXPECT_EQ(row(0)[4], QStringLiteral("General Failure"));
    ASSERT_EQ(shell.prompts.messages.size(), 1);
    EXPECT_EQ(shell.prompts.messages[0].text, icmp.unavailableReason());
    EXPECT_EQ(shell.prompts.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(shell.prompts.messages[0].caption, kAppTitle);
    EXPECT_TRUE(target.icmpNoticeShown);
}

}  // namespace
}  // namespace uvv::test
