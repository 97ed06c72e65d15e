#include "platform/LinuxSystemFacts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <unistd.h>

namespace uvv {
namespace {

class LinuxSystemFactsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* sub : {"nm", "dhcp", "networkd"}) ASSERT_TRUE(QDir(dir.path()).mkpath(sub));
        paths.osRelease = path("os-release");
        paths.osReleaseFallback = path("usr-lib-os-release");
        paths.cpuInfo = path("cpuinfo");
        paths.routes = path("route");
        paths.ipv6Routes = path("ipv6_route");
        paths.sysClassNet = path("sys");
        paths.memInfo = path("meminfo");
        paths.uptime = path("uptime");
        paths.resolverConfig = path("resolv.conf");
        paths.networkManagerLeases = path("nm");
        paths.dhclientLeases = path("dhcp");
        paths.networkdLeases = path("networkd");
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& text) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir dir;
    LinuxSystemFactsPaths paths;
};

TEST_F(LinuxSystemFactsTest, ReadsTheFilesItIsGiven) {
    write("os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    write("meminfo", "MemTotal:        2048 kB\nMemFree:          100 kB\nMemAvailable:     512 kB\n");
    write("uptime", "12345.67 2000.00\n");
    write("resolv.conf", "nameserver 198.18.0.53\n");
    LinuxSystemFacts facts(paths);
    EXPECT_EQ(facts.osName(), QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    EXPECT_EQ(facts.memory().total, 2048u * 1024u);
    EXPECT_EQ(facts.memory().available, 512u * 1024u);
    EXPECT_EQ(facts.uptimeMilliseconds(), 12345670u);
    EXPECT_EQ(facts.resolverConfigText(), QStringLiteral("nameserver 198.18.0.53\n"));
}

TEST_F(LinuxSystemFactsTest, OsNameAcceptsUnquotedAndSingleQuotedValues) {
    struct Case {
        QByteArray file;
        QString expected;
    };
    const Case cases[] = {
        {"PRETTY_NAME=Plain\n", QStringLiteral("Plain")},
        {"PRETTY_NAME='Single Quoted'\n", QStringLiteral("Single Quoted")},
        {"NAME=x\n", QString()},
    };
    for (const auto& c : cases) {
        write("os-release", c.file);
        EXPECT_EQ(LinuxSystemFacts(paths).osName(), c.expected) << c.file.constData();
    }
}

TEST_F(LinuxSystemFactsTest, MissingFilesGiveEmptyOrAbsentFacts) {
    LinuxSystemFacts facts(paths);
    EXPECT_TRUE(facts.osName().isEmpty());
    EXPECT_TRUE(facts.resolverConfigText().isEmpty());
    EXPECT_TRUE(facts.dhcpNameServers().isEmpty());
    const MemoryFacts memory = facts.memory();
    EXPECT_FALSE(memory.total || memory.available || memory.swapTotal || memory.swapFree);
    EXPECT_FALSE(facts.uptimeMilliseconds().has_value());
    EXPECT_FALSE(facts.processorName().has_value());
    EXPECT_TRUE(facts.defaultRouteInterface().isEmpty());
    EXPECT_TRUE(facts.defaultGateways().isEmpty());
}

TEST_F(LinuxSystemFactsTest, OsReleaseFallsBackToTheLibraryCopy) {
    write("usr-lib-os-release", "PRETTY_NAME=\"Fallback OS 1\"\nBUILD_ID=rolling\n");
    LinuxSystemFacts facts(paths);
    EXPECT_EQ(facts.osName(), QStringLiteral("Fallback OS 1"));
    write("os-release", "PRETTY_NAME=\"First OS\"\n");
    EXPECT_EQ(facts.osName(), QStringLiteral("First OS"));
}

TEST(MemInfoFacts, ReadsEachCountByItsKeyWhereverItStands) {
    const MemoryFacts facts = LinuxSystemFacts::memInfoFacts(QStringLiteral(
        "SwapFree:        4 kB\nMemAvailableX:   9 kB\nMemFree:  7 kB\nMemAvailable:  3 kB\n"
        "Buffers: 1 kB\nSwapTotal:   8 kB\nMemTotal:       16 kB\n"));
    EXPECT_EQ(facts.total, 16u * 1024u);
    EXPECT_EQ(facts.available, 3u * 1024u);
    EXPECT_EQ(facts.swapTotal, 8u * 1024u);
    EXPECT_EQ(facts.swapFree, 4u * 1024u);
    // An older kernel without the estimate: the free memory.
    EXPECT_EQ(LinuxSystemFacts::memInfoFacts(QStringLiteral("MemFree: 7 kB\n")).available, 7u * 1024u);
    // A value that is not a number is absent.
    EXPECT_FALSE(LinuxSystemFacts::memInfoFacts(QStringLiteral("MemTotal: lots kB\n")).total);
    EXPECT_FALSE(LinuxSystemFacts::memInfoFacts(QString()).total);
}

TEST(CpuInfoModel, TakesTheFirstModelNameOfAnyArchitecture) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R)  CPU @ 2.20GHz\n"
         "processor\t: 1\nmodel name\t: Other\n",
         "Intel(R) Xeon(R) CPU @ 2.20GHz"},
        {"Processor\t: ARMv7 Processor rev 4 (v7l)\nprocessor\t: 0\n", "ARMv7 Processor rev 4 (v7l)"},
        {"system type\t: X\ncpu model\t: MIPS 24Kc V7.4\n", "MIPS 24Kc V7.4"},
        {"processor\t: 0\ncpu\t\t: POWER9 (raw), altivec supported\n", "POWER9 (raw), altivec supported"},
        {"processor\t: 0\nBogoMIPS\t: 50.00\n", ""},
        {"model name\t:\n", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinuxSystemFacts::cpuInfoModel(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected))
            << c.text;
}

TEST(DefaultRouteOf, PicksTheUpDefaultRouteWithTheLowestMetric) {
    const QString header = QStringLiteral(
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n");
    struct Case {
        QString routes;
        QString expected;
    };
    const Case cases[] = {
        {header + QStringLiteral("eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                                 "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"),
         QStringLiteral("eth0")},
        {header + QStringLiteral("wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
                                 "eth1\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"),
         QStringLiteral("eth1")},
        // A route that is not up, and a host route with a zero destination but a full mask.
        {header + QStringLiteral("eth0\t00000000\t0100A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n"
                                 "eth2\t00000000\t00000000\t0005\t0\t0\t0\tFFFFFFFF\t0\t0\t0\n"),
         QString()},
        {header, QString()},
        {QString(), QString()},
        {header + QStringLiteral("eth0\t00000000\n"), QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(LinuxSystemFacts::defaultRouteOf(c.routes), c.expected) << c.routes.toStdString();
}

TEST_F(LinuxSystemFactsTest, MachineFactsComeFromTheSystemCalls) {
    LinuxSystemFacts facts;
    char name[256] = {};
    ASSERT_EQ(gethostname(name, sizeof name - 1), 0);
    EXPECT_EQ(facts.hostName(), QString::fromLocal8Bit(name));
    EXPECT_FALSE(facts.userName().isEmpty());
    EXPECT_FALSE(facts.kernelRelease().isEmpty());
    EXPECT_FALSE(facts.machine().isEmpty());
    EXPECT_FALSE(facts.computerName().isEmpty());
    EXPECT_GT(facts.processorCount(), 0);
    // The loopback interface is always there, with 127.0.0.1 and without a hardware address.
    const InterfaceList list = facts.networkInterfaces();
    ASSERT_EQ(list.error, 0);
    bool loopbackSeen = false;
    for (std::size_t i = 0; i < list.interfaces.size(); ++i) {
        const NetworkInterface& link = list.interfaces[i];
        if (i > 0) {
            EXPECT_LT(list.interfaces[i - 1].index, link.index);
        }
        EXPECT_FALSE(link.name.isEmpty());
        if (!link.loopback) continue;
        loopbackSeen = true;
        EXPECT_TRUE(link.ipv4.contains(Ipv4Bytes{127, 0, 0, 1}));
    }
    EXPECT_TRUE(loopbackSeen);
}

// A /proc/net/route gateway field: the address's bytes read as one number of this machine.
QString routeHex(quint8 a, quint8 b, quint8 c, quint8 d) {
    const quint8 bytes[4] = {a, b, c, d};
    quint32 value = 0;
    std::memcpy(&value, bytes, 4);
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

TEST(DefaultGatewaysOf, UpGatewayRoutesOfBothFamiliesByMetric) {
    const QString header = QStringLiteral(
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n");
    const auto v4 = [](const char* iface, const QString& dest, const QString& gw, const char* flags,
                       int metric, const char* mask) {
        return QStringLiteral("%1\t%2\t%3\t%4\t0\t0\t%5\t%6\t0\t0\t0\n")
            .arg(QLatin1String(iface), dest, gw, QLatin1String(flags))
            .arg(metric)
            .arg(QLatin1String(mask));
    };
    const QString zero = QStringLiteral("00000000");
    const QString routes = header +
        v4("eth0", routeHex(198, 18, 0, 0), zero, "0001", 0, "00FFFFFF") +         // on-link
        v4("wlan0", zero, routeHex(198, 18, 9, 1), "0003", 600, "00000000") +     // default, metric 600
        v4("eth0", zero, routeHex(198, 18, 0, 1), "0003", 100, "00000000") +      // default, metric 100
        v4("eth1", zero, routeHex(198, 18, 7, 1), "0002", 50, "00000000") +       // not up
        v4("eth2", zero, routeHex(198, 18, 8, 1), "0203", 10, "00000000");        // reject
    const QString none(32, QLatin1Char('0'));
    const auto v6 = [&](const QString& dest, const char* len, const char* hop, const char* metric,
                        const char* flags, const char* dev) {
        return QStringLiteral("%1 %2 %3 00 %4 %5 00000001 00000000 %6 %7\n")
            .arg(dest, QLatin1String(len), none, QLatin1String(hop), QLatin1String(metric),
                 QLatin1String(flags), QLatin1String(dev));
    };
    const QString routes6 =
        v6(QStringLiteral("fd000000000000000000000000000000"), "40", "00000000000000000000000000000000", "00000100", "00000001", "eth0") +
        v6(none, "00", "fe800000000000000000000000000001", "00000400", "00000003", "eth0") +
        v6(none, "00", "fd000000000000120000000000000001", "00000100", "00000003", "eth1") +
        v6(none, "00", "00000000000000000000000000000000", "ffffffff", "00200200", "lo") +
        v6(none, "00", "fd000000000000130000000000000001", "00000010", "00000201", "eth2");
    QHostAddress linkLocal(QStringLiteral("fe80::1"));
    linkLocal.setScopeId(QStringLiteral("eth0"));
    const QList<DefaultGateway> expected{
        {QHostAddress(QStringLiteral("198.18.0.1")), QStringLiteral("eth0")},
        {QHostAddress(QStringLiteral("198.18.9.1")), QStringLiteral("wlan0")},
        {QHostAddress(QStringLiteral("fd00:0:0:12::1")), QStringLiteral("eth1")},
        {linkLocal, QStringLiteral("eth0")},
    };
    const QList<DefaultGateway> got = LinuxSystemFacts::defaultGatewaysOf(routes, routes6);
    EXPECT_EQ(got, expected);
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got[3].address.scopeId(), QStringLiteral("eth0"));
    EXPECT_TRUE(LinuxSystemFacts::defaultGatewaysOf(QString(), QString()).isEmpty());
    EXPECT_TRUE(LinuxSystemFacts::defaultGatewaysOf(QStringLiteral("garbage\nx y z"), QStringLiteral("1 2 3")).isEmpty());
}

TEST_F(LinuxSystemFactsTest, LinkStateAndSpeedComeFromEachInterfacesSysFolder) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sys/lo")));
    write("sys/lo/operstate", "unknown\n");
    write("sys/lo/speed", "-1\n");
    LinuxSystemFacts facts(paths);
    InterfaceList list = facts.networkInterfaces();
    ASSERT_EQ(list.error, 0);
    auto lo = std::find_if(list.interfaces.begin(), list.interfaces.end(),
                           [](const NetworkInterface& l) { return l.loopback; });
    ASSERT_NE(lo, list.interfaces.end());
    EXPECT_EQ(lo->operState, QStringLiteral("unknown"));
    EXPECT_FALSE(lo->speedMbps.has_value());
    EXPECT_TRUE(lo->ipv6.isEmpty() || lo->ipv6.contains(QHostAddress(QStringLiteral("::1"))));

    write("sys/lo/operstate", "up\n");
    write("sys/lo/speed", "10000\n");
    list = facts.networkInterfaces();
    lo = std::find_if(list.interfaces.begin(), list.interfaces.end(),
                      [](const NetworkInterface& l) { return l.loopback; });
    ASSERT_NE(lo, list.interfaces.end());
    EXPECT_EQ(lo->operState, QStringLiteral("up"));
    EXPECT_EQ(lo->speedMbps, 10000);
}

TEST_F(LinuxSystemFactsTest, DhcpNameServersComeFromEveryLeaseSourceInOrder) {
    // NetworkManager with the dhclient plugin, and with its internal client.
    write("nm/dhclient-1234-eth0.lease",
          "lease {\n  interface \"eth0\";\n  option domain-name-servers 198.18.1.1,198.18.1.2;\n}\n");
    write("nm/internal-5678-eth1.lease", "ADDRESS=198.18.5.10\nDNS=198.18.2.1 198.18.2.2\n");
    write("nm/not-a-lease.conf", "DNS=198.18.9.9\n");
    // dhclient: the newest lease (the last one) counts.
    write("dhcp/dhclient.eth0.leases",
          "lease {\n  option domain-name-servers 198.18.3.9;\n}\n"
          "lease {\n  option domain-name-servers 198.18.3.1, 198.18.3.2;\n}\n");
    write("dhcp/other.leases", "lease {\n  option domain-name-servers 198.18.9.8;\n}\n");
    write("networkd/2", "# This is private data. Do not parse.\nADDRESS=198.18.4.7\nDNS=198.18.4.1\n");
    LinuxSystemFacts facts(paths);
    EXPECT_EQ(facts.dhcpNameServers(),
              (QStringList{"198.18.1.1", "198.18.1.2", "198.18.2.1", "198.18.2.2", "198.18.3.1",
                           "198.18.3.2", "198.18.4.1"}));
}

TEST(LeaseNameServers, ReadsBothLeaseFormats) {
    struct Case {
        QString text;
        QStringList expected;
    };
    const Case cases[] = {
        {QStringLiteral("option domain-name-servers 10.0.0.1;"), {"10.0.0.1"}},
        {QStringLiteral("  option domain-name-servers 10.0.0.1 , 10.0.0.2 ;\n"), {"10.0.0.1", "10.0.0.2"}},
        {QStringLiteral("DNS=10.0.0.3 10.0.0.4\n"), {"10.0.0.3", "10.0.0.4"}},
        {QStringLiteral("DNS=\n"), {}},
        {QStringLiteral("option domain-name \"x\";\n"), {}},
        {QString(), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinuxSystemFacts::leaseNameServers(c.text), c.expected) << c.text.toStdString();
}

}  // namespace
}  // namespace uvv
