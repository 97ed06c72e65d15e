// The IP scanner page of the real main window against real peers: a /28 for a client on a bridge
// with two hosts and a router on its own link (one host with a MAC address from an MA-M block of
// the IEEE registry, one from an MA-L block) and a host behind the router that runs nsd with the
// reverse zones. The client's name server is a relay of the test's own in front of nsd that holds
// back the answer for one address and answers another with a server failure. Both scan modes run
// over the same range; the parallel one must name every address as the sequential one does, and
// its alive column must match the hosts that exist.
#include "WindowHarness.h"

#include "dns/core/DnsResolver.h"
#include "icmp/ui/IpScannerPage.h"
#include "platform/Addresses.h"
#include "platform/LinuxIcmpService.h"
#include "support/NamespaceResolver.h"
#include "support/NetNamespace.h"
#include "support/NsdServer.h"
#include "support/TableRows.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace uvv {
namespace {

using test::NetNamespace;
using test::NetTestBed;
using test::NsdServer;

constexpr const char* kHostAMac = "20:85:93:b1:23:45";  // MA-M 20-85-93-B: IOG Products LLC
constexpr const char* kHostBMac = "00:00:0c:12:34:56";  // MA-L 00-00-0C: Cisco Systems, Inc
constexpr const char* kRelay = "127.0.0.53";
constexpr const char* kNsd = "198.18.20.10";
constexpr int kSlowMs = 1000;

const char* kReverseZone = R"($ORIGIN 20.18.198.in-addr.arpa.
$TTL 60
@   IN SOA ns.lan.test. hostmaster.lan.test. 1 3600 600 86400 60
@   IN NS  ns.lan.test.
2   IN PTR hosta.lan.test.
3   IN PTR hostb.lan.test.
6   IN PTR router.lan.test.
10  IN PTR far.lan.test.
11  IN PTR slow.lan.test.
12  IN PTR broken.lan.test.
)";

const char* kReverse6Zone = R"($ORIGIN 0.0.0.0.0.0.0.0.0.2.0.0.0.0.d.f.ip6.arpa.
$TTL 60
@   IN SOA ns.lan.test. hostmaster.lan.test. 1 3600 600 86400 60
@   IN NS  ns.lan.test.
1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0 IN PTR client6.lan.test.
2.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0 IN PTR hosta6.lan.test.
)";

const char* kForwardZone = R"($ORIGIN lan.test.
$TTL 60
@   IN SOA ns.lan.test. hostmaster.lan.test. 1 3600 600 86400 60
@   IN NS  ns.lan.test.
ns  IN A   198.18.20.10
)";

// A query name in wire form.
QByteArray wireName(const QString& name) {
    QByteArray wire;
    for (const QString& label : name.split(u'.')) {
        wire.append(static_cast<char>(label.size()));
        wire.append(label.toLatin1());
    }
    wire.append('\0');
    return wire;
}

// The client's name server: passes each query on to nsd on a socket of its own and the answer
// back, except that the answer for a slow name waits kSlowMs and a failing name gets SERVFAIL.
class DnsRelay : public QObject {
public:
    DnsRelay(QHostAddress upstream, QByteArray slowName, QByteArray failingName)
        : upstream_(upstream), slow_(std::move(slowName)), failing_(std::move(failingName)) {
        connect(&socket_, &QUdpSocket::readyRead, this, &DnsRelay::relay);
    }
    bool listen() { return socket_.bind(QHostAddress(QString::fromLatin1(kRelay)), 53); }
    QString error() const { return socket_.errorString(); }

private:
    void relay() {
        while (socket_.hasPendingDatagrams()) {
            const QNetworkDatagram query = socket_.receiveDatagram(4096);
            const QByteArray bytes = query.data();
            if (bytes.size() < 12) continue;
            if (bytes.indexOf(failing_) >= 0) {
                QByteArray reply = bytes;
                reply[2] = static_cast<char>(reply[2] | 0x80);                 // a response
                reply[3] = static_cast<char>((reply[3] & 0x70) | 0x80 | 0x02);  // RA, SERVFAIL
                socket_.writeDatagram(reply, query.senderAddress(), query.senderPort());
                continue;
            }
            const int delay = bytes.indexOf(slow_) >= 0 ? kSlowMs : 0;
            auto* up = new QUdpSocket(this);
            const QHostAddress from = query.senderAddress();
            const quint16 port = query.senderPort();
            connect(up, &QUdpSocket::readyRead, this, [this, up, from, port, delay] {
                const QByteArray answer = up->receiveDatagram(65535).data();
                up->deleteLater();
                QTimer::singleShot(delay, this, [this, answer, from, port] {
                    socket_.writeDatagram(answer, from, port);
                });
            });
            up->writeDatagram(bytes, upstream_, 53);
        }
    }

    QUdpSocket socket_;
    QHostAddress upstream_;
    QByteArray slow_;
    QByteArray failing_;
};

// client (bridge br0: 198.18.20.1/29, fd00:20::1/64) with hosta .2, hostb .3 and the router .6
// on the bridge; far 198.18.20.10/29 behind the router (.9), routed for 198.18.20.8/29.
struct LanBed {
    NetTestBed bed;
    NetNamespace& client;
    NetNamespace& hosta;
    NetNamespace& hostb;
    NetNamespace& router;
    NetNamespace& far;

    LanBed()
        : client(bed.addNamespace("client")), hosta(bed.addNamespace("hosta")),
          hostb(bed.addNamespace("hostb")), router(bed.addNamespace("router")),
          far(bed.addNamespace("far")) {
        client.exec("ip link add br0 type bridge && ip link set br0 up && "
                    "ip addr add 198.18.20.1/29 dev br0 && ip -6 addr add fd00:20::1/64 dev br0 nodad");
        onBridge(hosta, "198.18.20.2/29", "fd00:20::2/64", kHostAMac);
        onBridge(hostb, "198.18.20.3/29", "fd00:20::3/64", kHostBMac);
        onBridge(router, "198.18.20.6/29", "fd00:20::6/64", "");
        bed.link(router, "198.18.20.9/29", far, "198.18.20.10/29");
        bed.makeRouter(router);
        bed.route(client, "198.18.20.8/29", "198.18.20.6");
        bed.route(far, "default", "198.18.20.9");
        bed.setPingGroupRange(client, "0 2147483647");
    }

    // A veth from the host to the client's bridge, with its addresses and, when given, its MAC.
    void onBridge(NetNamespace& host, const std::string& v4, const std::string& v6,
                  const std::string& mac) {
        const std::string port = "to-" + host.role();
        const test::CommandResult made =
            test::runCommand("ip link add " + port + " netns " + client.name() +
                             " type veth peer name to-client netns " + host.name());
        if (made.status != 0) throw std::runtime_error("veth: " + made.output);
        client.exec("ip link set " + port + " master br0 && ip link set " + port + " up");
        host.exec((mac.empty() ? std::string() : "ip link set to-client address " + mac + " && ") +
                  "ip addr add " + v4 + " dev to-client && ip -6 addr add " + v6 +
                  " dev to-client nodad && ip link set to-client up");
    }

    // The MAC address of the router's port on the client's link, as the scanner writes it.
    std::string routerMac() const {
        const test::CommandResult shown = router.run("cat /sys/class/net/to-client/address");
        QString text = QString::fromStdString(shown.output).trimmed().toUpper();
        return text.replace(u':', u'-').toStdString();
    }
};

class IpScannerIntegrationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!NetTestBed::unavailableReason().empty() || !NsdServer::unavailableReason().isEmpty())
            return;
        try {
            lan_ = std::make_unique<LanBed>();
        } catch (const std::exception& e) {
            setupError_ = e.what();
            return;
        }
        NsdServer::Options options;
        options.address = QString::fromLatin1(kNsd);
        options.netns = QString::fromStdString(lan_->far.name());
        options.rateLimit = 0;
        nsd_ = std::make_unique<NsdServer>(
            QList<test::NsdZone>{{QStringLiteral("lan.test"), QString::fromLatin1(kForwardZone)},
                                 {QStringLiteral("20.18.198.in-addr.arpa"),
                                  QString::fromLatin1(kReverseZone)},
                                 {QStringLiteral("0.0.0.0.0.0.0.0.0.2.0.0.0.0.d.f.ip6.arpa"),
                                  QString::fromLatin1(kReverse6Zone)}},
            options);
        if (!nsd_->start()) {
            setupError_ = nsd_->error().toStdString();
            return;
        }
        if (!dir_.isValid()) {
            setupError_ = "no temporary folder";
            return;
        }
        QFile conf(dir_.filePath(QStringLiteral("resolv.conf")));
        QFile hosts(dir_.filePath(QStringLiteral("hosts")));
        if (!conf.open(QIODevice::WriteOnly) || !hosts.open(QIODevice::WriteOnly)) {
            setupError_ = "cannot write the client's resolver files";
            return;
        }
        conf.write("nameserver 127.0.0.53\noptions timeout:3 attempts:2\n");
        hosts.write("127.0.0.1 localhost\n198.18.20.13 from-hosts.lan.test\n");
    }

    static void TearDownTestSuite() {
        nsd_.reset();
        lan_.reset();
    }

    void SetUp() override {
        if (const std::string why = NetTestBed::unavailableReason(); !why.empty())
            GTEST_SKIP() << why;
        if (const QString why = NsdServer::unavailableReason(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(setupError_.empty()) << setupError_;
        // The window, its sockets and the threads it starts live in the client namespace.
        visit_.enter(lan_->client);
        const QString resolvConf = dir_.filePath(QStringLiteral("resolv.conf"));
        const QString hosts = dir_.filePath(QStringLiteral("hosts"));
        relay_ = std::make_unique<DnsRelay>(QHostAddress(QString::fromLatin1(kNsd)),
                                            wireName(QStringLiteral("11.20.18.198.in-addr.arpa")),
                                            wireName(QStringLiteral("12.20.18.198.in-addr.arpa")));
        ASSERT_TRUE(relay_->listen()) << relay_->error().toStdString();
        resolver_ = std::make_unique<test::NamespaceNameResolver>(lan_->client, resolvConf, hosts);
        w_ = std::make_unique<test::WindowHarness>(
            QString(), [resolvConf] { return std::make_unique<DnsResolver>(resolvConf); });
        w_->window().platform().resolver = resolver_.get();
        w_->window().platform().icmp = &icmp_;
        auto* page = w_->window().findChild<IpScannerPage*>();
        ASSERT_NE(page, nullptr);
        page->sweepServices().hostsFile = hosts;
        w_->selectTool(2);
        table_ = w_->find<QTreeWidget>(QStringLiteral("IPSCANLV"));
    }

    void TearDown() override {
        w_.reset();
        relay_.reset();
        visit_.leave();
    }

    // Scans the range in the chosen mode through the window; the rows.
    QList<QStringList> scan(const QString& start, const QString& end, bool parallel) {
        w_->find<QCheckBox>(QStringLiteral("IPScanParallel"))->setChecked(parallel);
        w_->find<QLineEdit>(QStringLiteral("StartIP"))->setText(start);
        w_->find<QLineEdit>(QStringLiteral("EndIP"))->setText(end);
        EXPECT_TRUE(w_->clickAndSettle(w_->find<QPushButton>(QStringLiteral("IPScanStart"))));
        EXPECT_EQ(w_->window().statusText(), QStringLiteral("Finished Scanning"));
        QList<QStringList> rows;
        for (int i = 0; i < table_->topLevelItemCount(); ++i) rows << test::rowTexts(table_, i);
        return rows;
    }
    static QStringList column(const QList<QStringList>& rows, int c) {
        QStringList out;
        for (const QStringList& row : rows) out << row.value(c);
        return out;
    }

    static std::unique_ptr<LanBed> lan_;
    static std::unique_ptr<NsdServer> nsd_;
    static QTemporaryDir dir_;
    static std::string setupError_;

    test::ThreadNamespaceVisit visit_;
    std::unique_ptr<DnsRelay> relay_;
    std::unique_ptr<test::NamespaceNameResolver> resolver_;
    LinuxIcmpService icmp_{LinuxIcmpService::SocketKind::Datagram};
    std::unique_ptr<test::WindowHarness> w_;
    QTreeWidget* table_ = nullptr;
};

std::unique_ptr<LanBed> IpScannerIntegrationTest::lan_;
std::unique_ptr<NsdServer> IpScannerIntegrationTest::nsd_;
QTemporaryDir IpScannerIntegrationTest::dir_;
std::string IpScannerIntegrationTest::setupError_;

TEST_F(IpScannerIntegrationTest, ParallelNamesEqualSequentialAndAliveMatchesTheHosts) {
    const QList<QStringList> inTurn = scan(QStringLiteral("198.18.20.0"), QStringLiteral("15"), false);
    const QList<QStringList> atOnce = scan(QStringLiteral("198.18.20.0"), QStringLiteral("15"), true);
    ASSERT_EQ(inTurn.size(), 16);
    ASSERT_EQ(atOnce.size(), 16);
    EXPECT_EQ(column(atOnce, 0), column(inTurn, 0));
    EXPECT_EQ(column(atOnce, 1), column(inTurn, 1));

    const QStringList names = {
        "Not Found",      "Not Found",      "hosta.lan.test", "hostb.lan.test",
        "Not Found",      "Not Found",      "router.lan.test", "Not Found",
        "Not Found",      "Not Found",      "far.lan.test",   "slow.lan.test",
        "Not Found",      "from-hosts.lan.test", "Not Found", "Not Found"};
    EXPECT_EQ(column(atOnce, 1), names);

    // The client itself, the two hosts, both sides of the router and the far host answer.
    const QStringList alive = {"No", "Yes", "Yes", "Yes", "No", "No",  "Yes", "No",
                               "No", "Yes", "Yes", "No",  "No", "No",  "No",  "No"};
    EXPECT_EQ(column(atOnce, 2), alive);
    for (int i = 0; i < 16; ++i) {
        const bool answered = atOnce[i][2] == QStringLiteral("Yes");
        bool whole = false;
        atOnce[i][3].toUInt(&whole);
        EXPECT_EQ(whole, answered) << i << " " << atOnce[i][3].toStdString();
    }
    // Link addresses for the hosts on the client's own link only; makers from the registry.
    QStringList macs(16);
    QStringList vendors(16);
    macs[2] = QStringLiteral("20-85-93-B1-23-45");
    vendors[2] = QStringLiteral("IOG Products LLC");
    macs[3] = QStringLiteral("00-00-0C-12-34-56");
    vendors[3] = QStringLiteral("Cisco Systems, Inc");
    macs[6] = QString::fromStdString(lan_->routerMac());
    EXPECT_EQ(column(atOnce, 4), macs);
    EXPECT_EQ(column(atOnce, 5), vendors);
}

TEST_F(IpScannerIntegrationTest, AnIpv6SweepIsNamedFromIp6ArpaInBothModesAndCheckedWithEchoes) {
    const QList<QStringList> inTurn = scan(QStringLiteral("fd00:20::"), QStringLiteral("3"), false);
    const QList<QStringList> atOnce = scan(QStringLiteral("fd00:20::"), QStringLiteral("3"), true);
    const QStringList addresses = {"fd00:20::", "fd00:20::1", "fd00:20::2", "fd00:20::3"};
    const QStringList names = {"Not Found", "client6.lan.test", "hosta6.lan.test", "Not Found"};
    EXPECT_EQ(column(inTurn, 0), addresses);
    EXPECT_EQ(column(inTurn, 1), names);
    EXPECT_EQ(column(atOnce, 0), addresses);
    EXPECT_EQ(column(atOnce, 1), names);
    // ICMPv6 echoes: the client itself and the two hosts answer.
    EXPECT_EQ(column(atOnce, 2), QStringList({"No", "Yes", "Yes", "Yes"}));
}

}  // namespace
}  // namespace uvv
