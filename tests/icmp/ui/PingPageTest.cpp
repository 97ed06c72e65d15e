#include "icmp/ui/EchoPageFixture.h"
#include "icmp/ui/IcmpPageFakes.h"

#include "shell/core/AppInfo.h"
#include "icmp/core/PingTraceroute.h"
#include "icmp/ui/PingPage.h"
#include "icmp/ui/PingTarget.h"
#include "icmp/ui/EchoRowIcon.h"
#include "net/core/CommonWinsock.h"
#include "shell/core/SettingsStore.h"
#include "shell/ui/PageSettings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QTemporaryDir>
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

TEST_F(PingPageTest, RowsShowWhoAnsweredSizeTimeReplyTtlAndTitleCaseStatus) {
    icmp.addReply(0, {198, 18, 0, 9}, 23, 4, 57);
    icmp.addReply(11013, {198, 18, 0, 1}, 7, 0, 254);
    icmp.addReply(11024, {}, 0, 0);
    // The fourth send finds the script empty: a time-out.
    setInputs(QStringLiteral("far.test"), QStringLiteral("4"));
    ui().PingText->setText(QStringLiteral("  PING  "));
    ui().PacketTTL->setCurrentIndex(63);
    QCoro::waitFor(page->PingStart_Click());

    ASSERT_EQ(ui().PINGLV->topLevelItemCount(), 4);
    // The router that reported the expired time-to-live is named, not the target; the TTL is
    // the one each answer arrived with, empty where nothing answered; times under 10 ms have
    // two decimals.
    EXPECT_EQ(row(0), QStringList({"198.18.0.9", "4", "23", "57", "Success"}));
    EXPECT_EQ(row(1), QStringList({"198.18.0.1", "0", "7.00", "254", "Ttl Expired Transit"}));
    EXPECT_EQ(row(2), QStringList({"198.18.0.9", "0", "", "", "Unknown  Msg Returned"}));
    EXPECT_EQ(row(3), QStringList({"198.18.0.9", "0", "", "", "Request Timed Out"}));
    const QList<RecordedEcho> sent = icmp.sends();
    ASSERT_EQ(sent.size(), 4);
    for (const RecordedEcho& echo : sent) {
        EXPECT_EQ(echo.data, QByteArray("PING"));
        EXPECT_EQ(echo.options.Ttl, 64);
        EXPECT_EQ(echo.timeoutMs, 500);
        EXPECT_EQ(echo.destination, QHostAddress(QStringLiteral("198.18.0.9")));
    }
    const qint64 noReply = EchoRowIcon(std::nullopt).cacheKey();
    EXPECT_EQ(ui().PINGLV->topLevelItem(0)->icon(0).cacheKey(), EchoRowIcon(23000).cacheKey());
    EXPECT_NE(ui().PINGLV->topLevelItem(0)->icon(0).cacheKey(), noReply);
    EXPECT_EQ(ui().PINGLV->topLevelItem(3)->icon(0).cacheKey(), noReply);
    EXPECT_EQ(target.TargetAddress, QStringLiteral("198.18.0.9"));
    EXPECT_EQ(target.TargetHostName, QStringLiteral("far.test"));
    EXPECT_EQ(hostBox.itemText(0), QStringLiteral("far.test"));
    EXPECT_EQ(shell.statusTexts.first(), QStringLiteral("Pinging far.test..."));
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Ping Complete"));
    EXPECT_EQ(shell.endActivities, 1);
    EXPECT_TRUE(ui().PingStart->isEnabled());
    EXPECT_FALSE(ui().PingStop->isEnabled());
}

TEST_F(PingPageTest, StatisticsLineGraphAndReportFollowEveryAttempt) {
    icmp.addReply(0, {198, 18, 0, 9}, 2, 4, 64);
    icmp.addReply(11013, {198, 18, 0, 1}, 1, 0, 255);
    icmp.addReply(0, {198, 18, 0, 9}, 4, 4, 64);
    setInputs(QStringLiteral("198.18.0.9"), QStringLiteral("4"));
    QStringList linesSeen;
    shell.onTick = [&](int) { linesSeen << ui().PingStats->text(); };
    QCoro::waitFor(page->PingStart_Click());

    // An error answer and a lost echo both count as not received.
    const QString line = QStringLiteral(
        "4 Sent, 2 Received, 50% Loss, RTT Min/Avg/Max/Mdev = 2.0/3.0/4.0/1.0 ms");
    EXPECT_EQ(ui().PingStats->text(), line);
    EXPECT_TRUE(linesSeen.contains(QStringLiteral(
        "1 Sent, 1 Received, 0% Loss, RTT Min/Avg/Max/Mdev = 2.0/2.0/2.0/0.0 ms")));
    EXPECT_TRUE(linesSeen.contains(QStringLiteral(
        "2 Sent, 1 Received, 50% Loss, RTT Min/Avg/Max/Mdev = 2.0/2.0/2.0/0.0 ms")));
    const auto& attempts = ui().PingGraph->model().attempts();
    ASSERT_EQ(attempts.size(), 4u);
    EXPECT_EQ(attempts[0], std::optional<std::int64_t>(2000));
    EXPECT_EQ(attempts[1], std::nullopt);
    EXPECT_EQ(attempts[3], std::nullopt);

    // The report has every column of the table, the status last, and closes with the line.
    const PageReport report = page->report();
    EXPECT_EQ(report.body,
              QStringLiteral("IP Address\tBytes\tMS\tTTL\tStatus\t\r\n"
                             "198.18.0.9\t4\t2.00\t64\tSuccess\t\r\n"
                             "198.18.0.1\t0\t1.00\t255\tTtl Expired Transit\t\r\n"
                             "198.18.0.9\t4\t4.00\t64\tSuccess\t\r\n"
                             "198.18.0.9\t0\t\t\tRequest Timed Out\t\r\n") +
                  line + QStringLiteral("\r\n"));
    EXPECT_TRUE(report.parameters.contains(QStringLiteral("Echo Time-Out (ms): 500")));

    // The next run starts from nothing.
    icmp.addReply(0, {198, 18, 0, 9}, 12, 4, 64);
    setInputs(QStringLiteral("198.18.0.9"), QStringLiteral("1"));
    QCoro::waitFor(page->PingStart_Click());
    EXPECT_EQ(ui().PingStats->text(), QStringLiteral(
        "1 Sent, 1 Received, 0% Loss, RTT Min/Avg/Max/Mdev = 12.0/12.0/12.0/0.0 ms"));
    EXPECT_EQ(ui().PingGraph->model().attempts().size(), 1u);
}

TEST_F(PingPageTest, TextLongerThanTheLargestPayloadIsRefusedNamingTheLimit) {
    setInputs(QStringLiteral("198.18.0.9"), QStringLiteral("1"));
    ui().PingText->setText(QString(kLargestPingText + 1, u'x'));
    QCoro::waitFor(page->PingStart_Click());
    ASSERT_EQ(shell.prompts.messages.size(), 1);
    EXPECT_TRUE(shell.prompts.messages[0].text.contains(QStringLiteral("369")))
        << shell.prompts.messages[0].text.toStdString();
    EXPECT_EQ(shell.prompts.messages[0].icon, MessageIcon::Information);
    EXPECT_TRUE(icmp.sends().isEmpty());
    EXPECT_EQ(ui().PINGLV->topLevelItemCount(), 0);
    EXPECT_EQ(shell.begins, 0);

    // The largest that fits is sent, blanks around it do not count, and its reply fits.
    ui().PingText->setText(QStringLiteral("  ") + QString(kLargestPingText, u'x') + QStringLiteral("  "));
    icmp.addReply(0, {198, 18, 0, 9}, 3, kLargestPingText, 64);
    QCoro::waitFor(page->PingStart_Click());
    EXPECT_EQ(shell.prompts.messages.size(), 1);
    ASSERT_EQ(icmp.sends().size(), 1);
    EXPECT_EQ(icmp.sends()[0].data.size(), kLargestPingText);
    EXPECT_EQ(kLargestPingText + 28 + 8, 405);
}

TEST_F(PingPageTest, EchoTimeOutIsCheckedSentAndRemembered) {
    for (const char* refused : {"0", "-20", "abc", "", "60001"}) {
        shell.prompts.messages.clear();
        setInputs(QStringLiteral("198.18.0.9"), QStringLiteral("1"));
        ui().PingTimeout->setText(QString::fromLatin1(refused));
        QCoro::waitFor(page->PingStart_Click());
        ASSERT_EQ(shell.prompts.messages.size(), 1) << refused;
        EXPECT_EQ(shell.prompts.messages[0].text,
                  QStringLiteral("The 'Echo Time-Out' Value Must Be A Number Of Milliseconds From "
                                 "1 To 60,000."));
    }
    EXPECT_TRUE(icmp.sends().isEmpty());
    ui().PingTimeout->setText(QStringLiteral("650"));
    EXPECT_EQ(engine.echoTimeoutMs(), 650);  // the Traceroute page's probes wait as long
    QCoro::waitFor(page->PingStart_Click());
    ASSERT_EQ(icmp.sends().size(), 1);
    EXPECT_EQ(icmp.sends()[0].timeoutMs, 650);

    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("s.ini")));
    page->saveSettings(store);
    EXPECT_EQ(store.read(settingsSection(), QStringLiteral("PingTimeout"), QString()), QStringLiteral("650"));
    SettingsStore empty(dir.filePath(QStringLiteral("empty.ini")));
    page->loadSettings(empty);
    EXPECT_EQ(ui().PingTimeout->text(), QStringLiteral("500"));
    EXPECT_EQ(engine.echoTimeoutMs(), 500);
}

TEST_F(PingPageTest, IPv6LiteralsAndNamesArePingedInTheResolversOrder) {
    resolver.addHost(QStringLiteral("dual.test"),
                     QList<QHostAddress>{QHostAddress(QStringLiteral("fd00:3::2")),
                                         QHostAddress(QStringLiteral("198.18.3.2"))});
    resolver.addName(QHostAddress(QStringLiteral("fd00:3::2")), QStringLiteral("dual.test"));
    EchoReply reply;
    reply.Address = QHostAddress(QStringLiteral("fd00:3::2"));
    reply.RoundTripMicroseconds = 450;
    reply.DataSize = 4;
    reply.ReplyTtl = 63;
    reply.IcmpType = 129;
    icmp.addReply(reply);
    setInputs(QStringLiteral("dual.test"), QStringLiteral("1"));
    QCoro::waitFor(page->PingStart_Click());
    EXPECT_EQ(target.TargetAddress, QStringLiteral("fd00:3::2"));
    EXPECT_EQ(row(0), QStringList({"fd00:3::2", "4", "0.45", "63", "Success"}));
    EXPECT_EQ(icmp.families, QList<IcmpService::Family>({QAbstractSocket::IPv6Protocol}));

    setInputs(QStringLiteral("[FD00:3:0::2]"), QStringLiteral("1"));
    QCoro::waitFor(page->PingStart_Click());
    ASSERT_EQ(icmp.sends().size(), 2);
    EXPECT_EQ(icmp.sends()[1].destination, QHostAddress(QStringLiteral("fd00:3::2")));
    EXPECT_EQ(row(0)[0], QStringLiteral("fd00:3::2"));
    EXPECT_EQ(row(0)[4], QStringLiteral("Request Timed Out"));
}

TEST_F(PingPageTest, AResolvedNameShowsItsControlCharactersOnTheStatusLine) {
    resolver.reverse.insert(QStringLiteral("198.18.0.7"), QStringLiteral("evil\u202Etest\x1b"));
    setInputs(QStringLiteral("198.18.0.7"), QStringLiteral("1"));
    QCoro::waitFor(page->PingStart_Click());
    EXPECT_EQ(target.TargetHostName, QStringLiteral("evil\u202Etest\x1b"));
    EXPECT_TRUE(shell.statusTexts.contains(QStringLiteral("Pinging evil[U+202E]test\u241B (Attempt 1)")))
        << shell.statusTexts.join(u'|').toStdString();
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

TEST_F(PingPageTest, AHostThatDoesNotResolveEndsTheRunWithItsMessageAndNoRows) {
    new QTreeWidgetItem(ui().PINGLV, QStringList{QStringLiteral("old")});
    setInputs(QStringLiteral("nowhere.test"), QStringLiteral("2"));
    QCoro::waitFor(page->PingStart_Click());
    EXPECT_EQ(shell.prompts.texts(), QStringList({"String Passed Is An Invalid IP."}));
    EXPECT_EQ(ui().PINGLV->topLevelItemCount(), 0);
    EXPECT_TRUE(icmp.sends().isEmpty());
    EXPECT_EQ(icmp.opened, 0);
    EXPECT_TRUE(shell.statusTexts.filter(QStringLiteral("Pinging")).isEmpty());
    EXPECT_EQ(ui().PingStats->text(), QString());
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Ping Complete"));
    EXPECT_EQ(shell.endActivities, 1);
    EXPECT_TRUE(ui().PingStart->isEnabled());
}

TEST_F(PingPageTest, AnAddressWithoutANameIsPingedWithAnEmptyName) {
    setInputs(QStringLiteral("198.18.0.44"), QStringLiteral("1"));
    QCoro::waitFor(page->PingStart_Click());
    EXPECT_EQ(shell.prompts.texts(),
              QStringList({"Could Not Resolve Hostname Using The IP Address."}));
    EXPECT_TRUE(shell.statusTexts.contains(QStringLiteral("Pinging  (Attempt 1)")));
    EXPECT_EQ(row(0), QStringList({"198.18.0.44", "0", "", "", "Request Timed Out"}));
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
