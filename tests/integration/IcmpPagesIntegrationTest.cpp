// The Ping, Traceroute and IP scanner pages over real ICMP sockets and the real system resolver,
// run for a client in a network namespace behind two dual-stack routers, with a real DNS server
// (nsd) whose reverse zones name some of the addresses.

#include "icmp/core/PingTraceroute.h"
#include "icmp/ui/IpScannerPage.h"
#include "icmp/ui/PingPage.h"
#include "icmp/ui/PingTarget.h"
#include "icmp/ui/TraceroutePage.h"
#include "platform/LinuxIcmpService.h"
#include "platform/LinuxNameResolver.h"
#include "support/DualStackChain.h"
#include "support/FakeShell.h"
#include "support/NamespaceResolver.h"
#include "support/NetNamespace.h"
#include "support/NsdServer.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QTreeWidget>

#include "support/TableRows.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

namespace uvv {
namespace {

using test::DualStackChain;
using test::NetNamespace;
using test::NetTestBed;
using test::NsdServer;
using test::RoutedChain;

constexpr int kDelayMs = 20;

const char* kForwardZone = R"($ORIGIN chain.test.
$TTL 60
@       IN SOA ns.chain.test. hostmaster.chain.test. 1 3600 600 86400 60
@       IN NS  ns.chain.test.
ns      IN A   198.18.3.2
target  IN A   198.18.3.2
)";

const char* kTargetNetZone = R"($ORIGIN 3.18.198.in-addr.arpa.
$TTL 60
@   IN SOA ns.chain.test. hostmaster.chain.test. 1 3600 600 86400 60
@   IN NS  ns.chain.test.
1   IN PTR r2-far.chain.test.
2   IN PTR target.chain.test.
)";

const char* kRouterNetZone = R"($ORIGIN 2.18.198.in-addr.arpa.
$TTL 60
@   IN SOA ns.chain.test. hostmaster.chain.test. 1 3600 600 86400 60
@   IN NS  ns.chain.test.
2   IN PTR r2.chain.test.
)";

// Opens every echo socket inside the client namespace; the sends then run on any thread.
class ClientIcmpService : public IcmpService {
public:
    explicit ClientIcmpService(const NetNamespace& client) : client_(client) {}
    std::unique_ptr<EchoHandle> open(Family family) override {
        return client_.within([this, family] { return inner_.open(family); });
    }
    QString unavailableReason() const override { return inner_.unavailableReason(); }

private:
    const NetNamespace& client_;
    LinuxIcmpService inner_;
};

class IcmpPagesIntegrationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!NetTestBed::unavailableReason().empty() || !NsdServer::unavailableReason().isEmpty())
            return;
        try {
            chain_ = std::make_unique<DualStackChain>(kDelayMs);
            // The client uses ping sockets; the raw path is covered by the engine's own tests.
            chain_->bed.setPingGroupRange(chain_->client, "0 2147483647");
            // r2 refuses 198.18.8.1 with a host-unreachable message.
            chain_->r2.exec("ip route add 198.18.8.0/24 via 198.18.3.2");
            chain_->r2.exec("iptables-legacy -A FORWARD -d 198.18.8.1 -j REJECT --reject-with "
                            "icmp-host-unreachable");
            // The target also holds 198.18.3.3, and r1 never says that the time of a probe to
            // that address ran out (the destination quoted at byte 44 of its message).
            chain_->target.exec("ip addr add 198.18.3.3/24 dev to-r2");
            chain_->r1.exec("iptables-legacy -A OUTPUT -p icmp --icmp-type time-exceeded "
                            "-m u32 --u32 \"44=0xc6120303\" -j DROP");
        } catch (const std::exception& e) {
            setupError_ = e.what();
            return;
        }
        NsdServer::Options options;
        options.address = QString::fromLatin1(RoutedChain::kTarget);
        options.netns = QString::fromStdString(chain_->target.name());
        nsd_ = std::make_unique<NsdServer>(
            QList<test::NsdZone>{{QStringLiteral("chain.test"), QString::fromLatin1(kForwardZone)},
                                 {QStringLiteral("3.18.198.in-addr.arpa"),
                                  QString::fromLatin1(kTargetNetZone)},
                                 {QStringLiteral("2.18.198.in-addr.arpa"),
                                  QString::fromLatin1(kRouterNetZone)}},
            options);
        if (!nsd_->start()) {
            setupError_ = nsd_->error().toStdString();
            return;
        }
        // The client namespace's own resolver configuration, as `ip netns exec` would mount it.
        netnsDir_ = QStringLiteral("/etc/netns/") + QString::fromStdString(chain_->client.name());
        QDir().mkpath(netnsDir_);
        QFile conf(netnsDir_ + QStringLiteral("/resolv.conf"));
        if (!conf.open(QIODevice::WriteOnly)) {
            setupError_ = "cannot write " + conf.fileName().toStdString();
            return;
        }
        conf.write("nameserver 198.18.3.2\noptions timeout:2 attempts:2\n");
    }

    static void TearDownTestSuite() {
        nsd_.reset();
        if (!netnsDir_.isEmpty()) QDir(netnsDir_).removeRecursively();
        netnsDir_.clear();
        chain_.reset();
    }

    void SetUp() override {
        if (const std::string why = NetTestBed::unavailableReason(); !why.empty())
            GTEST_SKIP() << why;
        if (const QString why = NsdServer::unavailableReason(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(setupError_.empty()) << setupError_;
        icmp_ = std::make_unique<ClientIcmpService>(chain_->client);
        resolver_ = std::make_unique<test::NamespaceNameResolver>(
            chain_->client, netnsDir_ + QStringLiteral("/resolv.conf"));
        engine_ = std::make_unique<PingTraceroute>(*icmp_);
        shell.platform().icmp = icmp_.get();
        shell.platform().resolver = resolver_.get();
        hostBox.setEditable(true);
    }

    static QStringList row(QTreeWidget* table, int i) { return test::rowTexts(table, i); }

    static std::unique_ptr<DualStackChain> chain_;
    static std::unique_ptr<NsdServer> nsd_;
    static QString netnsDir_;
    static std::string setupError_;

    std::unique_ptr<ClientIcmpService> icmp_;
    std::unique_ptr<test::NamespaceNameResolver> resolver_;
    std::unique_ptr<PingTraceroute> engine_;
    test::FakeShell shell;
    PingTarget target;
    QGroupBox frame;
    QComboBox hostBox;
};

std::unique_ptr<DualStackChain> IcmpPagesIntegrationTest::chain_;
std::unique_ptr<NsdServer> IcmpPagesIntegrationTest::nsd_;
QString IcmpPagesIntegrationTest::netnsDir_;
std::string IcmpPagesIntegrationTest::setupError_;

TEST_F(IcmpPagesIntegrationTest, PingRowsCarryTheTargetAndTheHeldDelay) {
    PingPage page(shell, &frame, &hostBox, *engine_, target);
    hostBox.setEditText(QString::fromLatin1(RoutedChain::kTarget));
    page.form().PingTimes->setText(QStringLiteral("3"));
    QCoro::waitFor(page.PingStart_Click());

    EXPECT_TRUE(shell.prompts.messages.isEmpty()) << shell.prompts.texts().join(u'|').toStdString();
    EXPECT_EQ(target.TargetHostName, QStringLiteral("target.chain.test"));
    EXPECT_TRUE(shell.statusTexts.contains(QStringLiteral("Pinging target.chain.test (Attempt 3)")));
    QTreeWidget* table = page.form().PINGLV;
    ASSERT_EQ(table->topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const QStringList r = row(table, i);
        EXPECT_EQ(r[0], QString::fromLatin1(RoutedChain::kTarget));
        EXPECT_EQ(r[1], QStringLiteral("4"));
        const int ms = r[2].toInt();
        EXPECT_GE(ms, kDelayMs) << i;
        EXPECT_LE(ms, kDelayMs + 5) << i;
        // The reply left the target with TTL 64 and crossed both routers.
        EXPECT_EQ(r[3], QStringLiteral("62"));
        EXPECT_EQ(r[4], QStringLiteral("Success"));
    }
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Ping Complete"));
    EXPECT_TRUE(page.form().PingStats->text().startsWith(
        QStringLiteral("3 Sent, 3 Received, 0% Loss, RTT Min/Avg/Max/Mdev = ")))
        << page.form().PingStats->text().toStdString();
    EXPECT_TRUE(page.report().body.endsWith(page.form().PingStats->text() + QStringLiteral("\r\n")));
}

TEST_F(IcmpPagesIntegrationTest, PingToASilentAddressTimesOut) {
    PingPage page(shell, &frame, &hostBox, *engine_, target);
    hostBox.setEditText(QString::fromLatin1(RoutedChain::kSilent));
    page.form().PingTimes->setText(QStringLiteral("1"));
    QCoro::waitFor(page.PingStart_Click());
    // The silent address has no name: the reverse lookup says so and the ping goes on.
    EXPECT_EQ(shell.prompts.texts(),
              QStringList({"Could Not Resolve Hostname Using The IP Address."}));
    ASSERT_EQ(page.form().PINGLV->topLevelItemCount(), 1);
    EXPECT_EQ(row(page.form().PINGLV, 0),
              QStringList({RoutedChain::kSilent, "0", "", "", "Request Timed Out"}));
    EXPECT_EQ(page.form().PingStats->text(), QStringLiteral("1 Sent, 0 Received, 100% Loss"));
}

TEST_F(IcmpPagesIntegrationTest, TracerouteListsEachRouterFromTheFirstThenTheTarget) {
    TraceroutePage page(shell, &frame, &hostBox, *engine_, target);
    page.form().ResolveHosts->setChecked(true);
    hostBox.setEditText(QStringLiteral("target.chain.test"));
    QCoro::waitFor(page.TRStartButton_Click());

    EXPECT_TRUE(shell.prompts.messages.isEmpty()) << shell.prompts.texts().join(u'|').toStdString();
    EXPECT_EQ(target.TargetAddress, QString::fromLatin1(RoutedChain::kTarget));
    EXPECT_TRUE(shell.statusTexts.contains(QStringLiteral("Tracing Route To target.chain.test")));
    QTreeWidget* table = page.form().TRLV;
    ASSERT_EQ(table->topLevelItemCount(), 3);
    const QStringList first = row(table, 0);
    const QStringList second = row(table, 1);
    const QStringList end = row(table, 2);
    // The client's own gateway answers the first probe; it has no name.
    EXPECT_EQ(first[0], QStringLiteral("01"));
    EXPECT_EQ(first[1], QString::fromLatin1(RoutedChain::kR1Near));
    EXPECT_EQ(first[3], QStringLiteral("Not Found"));
    EXPECT_EQ(second[0], QStringLiteral("02"));
    EXPECT_EQ(second[1], QString::fromLatin1(RoutedChain::kR2Near));
    EXPECT_EQ(second[3], QStringLiteral("r2.chain.test"));
    EXPECT_EQ(end[0], QStringLiteral("03"));
    EXPECT_EQ(end[1], QString::fromLatin1(RoutedChain::kTarget));
    EXPECT_EQ(end[3], QStringLiteral("target.chain.test"));
    // Packets through the first router are held there; its own answer is not.
    EXPECT_LT(first[2].toDouble(), kDelayMs);
    for (const QStringList& r : {second, end}) {
        EXPECT_GE(r[2].toInt(), kDelayMs) << r[1].toStdString();
        EXPECT_LE(r[2].toInt(), kDelayMs + 5) << r[1].toStdString();
    }
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Traceroute Complete"));
}

TEST_F(IcmpPagesIntegrationTest, PingOfAnIpv6LiteralShowsTheReplysHopLimit) {
    PingPage page(shell, &frame, &hostBox, *engine_, target);
    hostBox.setEditText(QString::fromLatin1(DualStackChain::kTarget6));
    page.form().PingTimes->setText(QStringLiteral("2"));
    QCoro::waitFor(page.PingStart_Click());
    QTreeWidget* table = page.form().PINGLV;
    ASSERT_EQ(table->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const QStringList r = row(table, i);
        EXPECT_EQ(r[0], QString::fromLatin1(DualStackChain::kTarget6));
        EXPECT_EQ(r[1], QStringLiteral("4"));
        EXPECT_GE(r[2].toInt(), kDelayMs) << i;
        EXPECT_EQ(r[3], QStringLiteral("62"));
        EXPECT_EQ(r[4], QStringLiteral("Success"));
    }
    EXPECT_TRUE(page.form().PingStats->text().startsWith(QStringLiteral("2 Sent, 2 Received, 0% Loss")));
    // The address has no name: the reverse look-up says so and the ping goes on.
    EXPECT_EQ(shell.prompts.texts(),
              QStringList({"Could Not Resolve Hostname Using The IP Address."}));
}

TEST_F(IcmpPagesIntegrationTest, Ipv6TraceWithoutNamesListsEachRouterAndAsksNothing) {
    TraceroutePage page(shell, &frame, &hostBox, *engine_, target);
    page.form().ResolveHosts->setChecked(false);
    hostBox.setEditText(QString::fromLatin1(DualStackChain::kTarget6));
    QCoro::waitFor(page.TRStartButton_Click());
    EXPECT_TRUE(shell.prompts.messages.isEmpty()) << shell.prompts.texts().join(u'|').toStdString();
    EXPECT_TRUE(shell.statusTexts.contains(QStringLiteral("Tracing Route To fd00:3::2")));
    QTreeWidget* table = page.form().TRLV;
    ASSERT_EQ(table->topLevelItemCount(), 3);
    const char* hops[] = {DualStackChain::kR1Near6, DualStackChain::kR2Near6, DualStackChain::kTarget6};
    for (int i = 0; i < 3; ++i) {
        const QStringList r = row(table, i);
        EXPECT_EQ(r[1], QString::fromLatin1(hops[i])) << i;
        EXPECT_EQ(r[3], QStringLiteral("Hostname Not Resolved")) << i;
    }
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Traceroute Complete"));
}

TEST_F(IcmpPagesIntegrationTest, TraceEndsAtTheRouterThatSaysTheHostIsUnreachable) {
    TraceroutePage page(shell, &frame, &hostBox, *engine_, target);
    page.form().ResolveHosts->setChecked(true);
    hostBox.setEditText(QStringLiteral("198.18.8.1"));
    QCoro::waitFor(page.TRStartButton_Click());
    QTreeWidget* table = page.form().TRLV;
    // r2 first reports the second probe's time running out, then refuses the third: the trace
    // ends there, the row saying why.
    ASSERT_EQ(table->topLevelItemCount(), 3);
    EXPECT_EQ(row(table, 1)[3], QStringLiteral("r2.chain.test"));
    EXPECT_EQ(row(table, 2),
              QStringList({"03", RoutedChain::kR2Near, row(table, 2)[2],
                           "Host Unreachable (r2.chain.test)"}));
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Traceroute Complete"));
}

TEST_F(IcmpPagesIntegrationTest, AHopThatDropsProbesIsListedAsNoReply) {
    TraceroutePage page(shell, &frame, &hostBox, *engine_, target);
    page.form().ResolveHosts->setChecked(false);
    hostBox.setEditText(QStringLiteral("198.18.3.3"));
    QCoro::waitFor(page.TRStartButton_Click());
    QTreeWidget* table = page.form().TRLV;
    ASSERT_EQ(table->topLevelItemCount(), 3);
    EXPECT_EQ(row(table, 0), QStringList({"01", "*", "", "Request Timed Out"}));
    EXPECT_EQ(row(table, 1).mid(0, 2), QStringList({"02", RoutedChain::kR2Near}));
    EXPECT_EQ(row(table, 2).mid(0, 2), QStringList({"03", "198.18.3.3"}));
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Traceroute Complete"));
}

TEST_F(IcmpPagesIntegrationTest, IpScannerNamesAddressesWithPointerRecords) {
    IpScannerPage page(shell, &frame, &hostBox);
    page.form().StartIP->setText(QStringLiteral("198.18.3.1"));
    page.form().EndIP->setText(QStringLiteral("4"));
    QCoro::waitFor(page.IPScanStart_Click());
    QTreeWidget* table = page.form().IPSCANLV;
    ASSERT_EQ(table->topLevelItemCount(), 4);
    EXPECT_EQ(row(table, 0), QStringList({"198.18.3.1", "r2-far.chain.test"}));
    EXPECT_EQ(row(table, 1), QStringList({"198.18.3.2", "target.chain.test"}));
    EXPECT_EQ(row(table, 2), QStringList({"198.18.3.3", "Not Found"}));
    EXPECT_EQ(row(table, 3), QStringList({"198.18.3.4", "Not Found"}));
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Finished Scanning"));
    EXPECT_TRUE(shell.prompts.messages.isEmpty());
}

}  // namespace
}  // namespace uvv
