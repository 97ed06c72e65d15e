#include "localinfo/core/LocalInfo.h"
#include "net/core/CommonWinsock.h"
#include "platform/LinuxSystemFacts.h"
#include "support/FakeShell.h"
#include "support/FixedSystemFacts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

namespace uvv {
namespace {

using Rows = QList<QPair<QString, QString>>;

NetworkInterface link(unsigned index, const char* name, QList<Ipv4Bytes> ipv4, QByteArray mac,
                      LinkKind kind = LinkKind::Ethernet, bool loopback = false) {
    NetworkInterface i;
    i.index = index;
    i.name = QString::fromLatin1(name);
    i.ipv4 = std::move(ipv4);
    i.hardwareAddress = std::move(mac);
    i.kind = kind;
    i.loopback = loopback;
    i.running = true;
    return i;
}

class LocalInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell.platform().resolver = &resolver;
        shell.platform().facts = &facts;
        resolver.addHost(QStringLiteral("ws1"), {Ipv4Bytes{198, 18, 0, 10}});
        resolver.addName(Ipv4Bytes{198, 18, 0, 10}, QStringLiteral("ws1.example.test"));
        facts.computer = QStringLiteral("ws1");
        facts.user = QStringLiteral("ann");
        facts.kernel = QStringLiteral("6.1.0-18-amd64");
        facts.machineName = QStringLiteral("x86_64");
        facts.uptime = 129600000;  // a day and a half
        facts.processor = QStringLiteral("Intel(R) Xeon(R) CPU @ 2.20GHz");
        facts.processors = 2;
        facts.memoryFacts = {536330240, 268435456, 1073741824, 1048576};
        facts.interfaces.interfaces = {
            link(1, "lo", {{127, 0, 0, 1}}, QByteArray(6, '\0'), LinkKind::Other, true),
            link(2, "eth0", {{198, 18, 0, 10}}, QByteArray::fromHex("525400abcdef")),
        };
        facts.interfaces.interfaces[0].ipv6 = {QHostAddress(QStringLiteral("::1"))};
        NetworkInterface& eth0 = facts.interfaces.interfaces[1];
        eth0.operState = QStringLiteral("up");
        eth0.speedMbps = 1000;
        QHostAddress linkLocal(QStringLiteral("fe80::5054:ff:feab:cdef"));
        linkLocal.setScopeId(QStringLiteral("eth0"));
        eth0.ipv6 = {QHostAddress(QStringLiteral("fd00:18::10")), linkLocal};
        facts.defaultRoute = QStringLiteral("eth0");
        QHostAddress router6(QStringLiteral("fe80::1"));
        router6.setScopeId(QStringLiteral("eth0"));
        facts.gateways = {{QHostAddress(QStringLiteral("198.18.0.1")), QStringLiteral("eth0")},
                          {router6, QStringLiteral("eth0")}};
        facts.resolverConfig = QStringLiteral("search lab.example.test example.test\nnameserver 198.18.0.53\n"
                                              "nameserver fd00:18::53\n");
        facts.dhcp = {QStringLiteral("198.18.0.54")};
        facts.timeSync = TimeSyncFacts{true, true, true};
        facts.zone = QStringLiteral("Asia/Kolkata");
    }
    Rows build() {
        Rows rows;
        QCoro::waitFor(AppendLocalInfoRows(shell, [&](const QString& item, const QString& value) { rows.append({item, value}); }));
        return rows;
    }
    QString valueOf(const Rows& rows, const QString& item) {
        for (const auto& row : rows)
            if (row.first == item) return row.second;
        return QStringLiteral("<no row>");
    }

    test::FakeShell shell;
    test::TableNameResolver resolver;
    test::FixedSystemFacts facts;
};

TEST_F(LocalInfoTest, TheReportHasEveryRowInOrderWithTheFactsGiven) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString sp = QStringLiteral(" ");
    const Rows expected = {
        {"--- Network Information", sp},
        {"Local Hostname", "ws1"},
        {"Resolved Hostname", "ws1.example.test"},
        {"NIC #0 Interface", "eth0"},
        {"NIC #0 Link State", "Up"},
        {"NIC #0 Link Speed", "1000 Mb/s"},
        {"NIC #0 MAC Address", "52-54-00-AB-CD-EF"},
        {"NIC #0 IP Address", "198.18.0.10"},
        {"NIC #0 IPv6 Address", "fd00:18::10 (Unique Local)"},
        {"NIC #0 IPv6 Address", "fe80::5054:ff:feab:cdef%eth0 (Link Local)"},
        {"Default Gateway", "198.18.0.1 (eth0)"},
        {"Default Gateway", "fe80::1%eth0 (eth0)"},
        {"Connection Status", "Online"},
        {"Connection Type", "You have a network connection configured.\r\nThe local system connects to the Internet via a LAN."},
        {"DNS Server #1", "198.18.0.53"},
        {"DNS Server #2", "fd00:18::53"},
        {"DNS Server #3", "198.18.0.54"},
        {"DNS Search Domains", "lab.example.test example.test"},
        {"Network User Name", "ann"},
        {"Workstation ID", "ws1"},
        {sp, sp},
        {"--- Operating System", sp},
        {"Operating System", "Debian GNU/Linux 12 (bookworm)"},
        {"Kernel", "6.1.0-18-amd64 x86_64"},
        {"Up Time", "1 Days, 12 Hours, 0 Minutes, 0 Seconds"},
        {"Time Synchronised", "Yes (NTP Service Enabled)"},
        {"Time Zone", "Asia/Kolkata (UTC+05:30)"},
        {sp, sp},
        {"--- System Information", sp},
        {"Processor Type", "Intel(R) Xeon(R) CPU @ 2.20GHz"},
        {"Number of Processors", "2"},
        {"Total Physical Memory", "523,760K"},
        {"Free Physical Memory", "262,144K"},
        {"Total Virtual Memory", "1,572,336K"},
        {"Free Virtual Memory", "263,168K"},
    };
    const int startsBefore = SocketsStartCount();
    EXPECT_EQ(build(), expected);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(SocketsStartCount(), startsBefore);
    EXPECT_TRUE(shell.prompts.messages.isEmpty());
    EXPECT_EQ(shell.endActivities, 1);
    const QStringList statuses = {
        "Retrieving Local Hostname", "Retrieving Resolved Hostname", "Retrieving Network Interfaces",
        "Retrieving Default Gateway", "Retrieving Connection Status", "Retrieving Connection Type",
        "Retrieving DNS Server #1", "Retrieving DNS Server #2", "Retrieving DNS Server #3",
        "Retrieving DNS Search Domains", "Retrieving Network User Name", "Retrieving Workstation ID",
        "Retrieving Operating System", "Retrieving Kernel", "Retrieving Up Time",
        "Retrieving Time Synchronisation", "Retrieving Time Zone",
        "Retrieving Processor Type", "Retrieving Number of Processors", "Retrieving Total Physical Memory",
        "Retrieving Free Physical Memory", "Retrieving Total Virtual Memory", "Retrieving Free Virtual Memory",
        "Localhost Information Loaded"};
    EXPECT_EQ(shell.statusTexts, statuses);
}

TEST_F(LocalInfoTest, EachInterfaceIsListedWithItsLinkAndAllItsAddresses) {
    const QByteArray mac = QByteArray::fromHex("000a0f102030");
    NetworkInterface down = link(3, "eth1", {}, QByteArray::fromHex("020000000001"));
    down.running = false;
    down.operState = QStringLiteral("down");
    NetworkInterface tun = link(4, "tun0", {{10, 8, 0, 1}}, {});
    tun.operState = QStringLiteral("unknown");
    tun.ipv6 = {QHostAddress(QStringLiteral("2001:db8:8::1"))};
    struct Case {
        const char* what;
        std::vector<NetworkInterface> interfaces;
        Rows expected;
    };
    const Case cases[] = {
        {"two addresses on one adapter stay with it",
         {link(2, "eth0", {{198, 18, 0, 10}, {198, 18, 1, 10}}, mac)},
         {{"NIC #0 Interface", "eth0"}, {"NIC #0 Link State", "Up"}, {"NIC #0 Link Speed", "Unknown"},
          {"NIC #0 MAC Address", "00-0A-0F-10-20-30"}, {"NIC #0 IP Address", "198.18.0.10"},
          {"NIC #0 IP Address", "198.18.1.10"}}},
        {"a down adapter without addresses, and a tunnel without a hardware address",
         {link(1, "lo", {{127, 0, 0, 1}}, {}, LinkKind::Other, true), down, tun},
         {{"NIC #0 Interface", "eth1"}, {"NIC #0 Link State", "Down"}, {"NIC #0 Link Speed", "Unknown"},
          {"NIC #0 MAC Address", "02-00-00-00-00-01"},
          {"NIC #1 Interface", "tun0"}, {"NIC #1 Link State", "Unknown"}, {"NIC #1 Link Speed", "Unknown"},
          {"NIC #1 IP Address", "10.8.0.1"}, {"NIC #1 IPv6 Address", "2001:db8:8::1 (Global)"}}},
        {"loopback alone", {link(1, "lo", {{127, 0, 0, 1}}, QByteArray(6, '\0'), LinkKind::Other, true)},
         {{"NIC #0 IP Address", ""}}},
        {"no interface at all", {}, {{"NIC #0 IP Address", ""}}},
    };
    for (const Case& c : cases) {
        facts.interfaces.interfaces = c.interfaces;
        Rows nics;
        for (const auto& row : build())
            if (row.first.startsWith(QStringLiteral("NIC #"))) nics << row;
        EXPECT_EQ(nics, c.expected) << c.what;
    }
    EXPECT_TRUE(shell.prompts.messages.isEmpty());
}

TEST_F(LocalInfoTest, InterfacesThatCannotBeListedAreToldAndLeaveOneEmptyAddress) {
    facts.interfaces.error = EMFILE;
    const int startsBefore = SocketsStartCount();
    Rows rows;
    QCoro::waitFor(AppendInterfaceRows(shell, [&](const QString& item, const QString& value) { rows.append({item, value}); }));
    EXPECT_EQ(rows, (Rows{{"NIC #0 IP Address", ""}}));
    EXPECT_EQ(SocketsStartCount(), startsBefore);
    const QList<test::ShownMessage> told = {
        {QStringLiteral("Windows Sockets error  10024"), MessageIcon::None, QStringLiteral("DOD Uvazeza Vuvor")}};
    EXPECT_EQ(shell.prompts.messages, told);
}

TEST_F(LocalInfoTest, UnknownFactsGiveTheirEmptyOrNamedValues) {
    facts.host.clear();
    facts.computer.clear();
    facts.user.clear();
    facts.os.clear();
    facts.kernel.clear();
    facts.machineName.clear();
    facts.uptime.reset();
    facts.processor = QString();
    facts.processors = 0;
    facts.memoryFacts = {std::nullopt, 1024, std::nullopt, 0};
    facts.defaultRoute.clear();
    facts.gateways.clear();
    facts.resolverConfig = QStringLiteral("nameserver 198.18.0.53\n");
    facts.timeSync.reset();
    facts.zone.clear();
    const Rows rows = build();
    EXPECT_EQ(valueOf(rows, "Local Hostname"), QString());
    // No host name means no local address: the reverse lookup tells why.
    EXPECT_EQ(valueOf(rows, "Resolved Hostname"), QString());
    EXPECT_EQ(shell.prompts.texts(), QStringList{"String Passed Is An Invalid IP."});
    EXPECT_EQ(valueOf(rows, "Default Gateway"), QStringLiteral("None"));
    EXPECT_EQ(valueOf(rows, "Connection Status"), QStringLiteral("Offline"));
    EXPECT_EQ(valueOf(rows, "Connection Type"), QStringLiteral("Not connected to the internet now."));
    EXPECT_EQ(valueOf(rows, "DNS Search Domains"), QStringLiteral("None"));
    EXPECT_EQ(valueOf(rows, "Network User Name"), QString());
    EXPECT_EQ(valueOf(rows, "Workstation ID"), QStringLiteral("?"));
    EXPECT_EQ(valueOf(rows, "Operating System"), QStringLiteral("Unknown"));
    EXPECT_EQ(valueOf(rows, "Kernel"), QStringLiteral("Unknown"));
    EXPECT_EQ(valueOf(rows, "Up Time"), QString());
    EXPECT_EQ(valueOf(rows, "Time Synchronised"), QStringLiteral("Unknown"));
    EXPECT_EQ(valueOf(rows, "Time Zone"), QStringLiteral("Unknown"));
    EXPECT_EQ(valueOf(rows, "Processor Type"), QStringLiteral("Unknown"));
    EXPECT_EQ(valueOf(rows, "Number of Processors"), QString());
    EXPECT_EQ(valueOf(rows, "Total Physical Memory"), QString());
    EXPECT_EQ(valueOf(rows, "Free Physical Memory"), QStringLiteral("1K"));
    EXPECT_EQ(valueOf(rows, "Total Virtual Memory"), QString());
    EXPECT_EQ(valueOf(rows, "Free Virtual Memory"), QStringLiteral("1K"));
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Localhost Information Loaded"));
    // No Windows rows are left.
    for (const auto& row : rows) {
        EXPECT_FALSE(row.first.contains(QStringLiteral("Windows"))) << row.first.toStdString();
        EXPECT_FALSE(row.first.contains(QStringLiteral("PDC"))) << row.first.toStdString();
        EXPECT_FALSE(row.first.contains(QStringLiteral("Winsock"))) << row.first.toStdString();
    }
}

TEST_F(LocalInfoTest, MissingProcFilesLeaveTheirRowsEmpty) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LinuxSystemFactsPaths paths;
    for (QString* path : {&paths.osRelease, &paths.osReleaseFallback, &paths.memInfo, &paths.uptime, &paths.cpuInfo,
                          &paths.routes, &paths.ipv6Routes, &paths.sysClassNet, &paths.resolverConfig,
                          &paths.networkManagerLeases, &paths.dhclientLeases, &paths.networkdLeases})
        *path = dir.filePath(QStringLiteral("missing"));
    LinuxSystemFacts missing(paths);
    shell.platform().facts = &missing;
    const Rows rows = build();
    for (const char* item : {"Up Time", "Processor Type", "Total Physical Memory", "Free Physical Memory",
                             "Total Virtual Memory", "Free Virtual Memory"})
        EXPECT_EQ(valueOf(rows, QString::fromLatin1(item)), QString()) << item;
    EXPECT_EQ(valueOf(rows, "Connection Status"), QStringLiteral("Offline"));
    EXPECT_EQ(valueOf(rows, "Default Gateway"), QStringLiteral("None"));
    EXPECT_EQ(valueOf(rows, "DNS Search Domains"), QStringLiteral("None"));
    EXPECT_EQ(valueOf(rows, "Operating System"), QStringLiteral("Unknown"));
    // Without /sys the links' states come from the interface flags, their speeds are unknown.
    for (const auto& row : rows) {
        if (row.first.endsWith(QStringLiteral("Link Speed"))) {
            EXPECT_EQ(row.second, QStringLiteral("Unknown"));
        }
    }
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Localhost Information Loaded"));
}

TEST_F(LocalInfoTest, OnTheRealMachineEveryRowIsThere) {
    LinuxSystemFacts real;
    shell.platform().facts = &real;
    // The machine's own name, answered from the table: no lookup leaves the machine.
    char name[256] = {};
    ASSERT_EQ(gethostname(name, sizeof name - 1), 0);
    resolver.addHost(QString::fromLocal8Bit(name), {Ipv4Bytes{127, 0, 0, 1}});
    resolver.addName(Ipv4Bytes{127, 0, 0, 1}, QStringLiteral("localhost"));
    const Rows rows = build();
    QStringList items;
    for (const auto& row : rows) items << row.first;
    qsizetype at = 0;
    for (const char* item : {"--- Network Information", "Local Hostname", "Resolved Hostname", "Default Gateway",
                             "Connection Status", "Connection Type", "DNS Server #1", "DNS Search Domains",
                             "Network User Name", "Workstation ID", "--- Operating System", "Operating System",
                             "Kernel", "Up Time", "Time Synchronised", "Time Zone",
                             "--- System Information", "Processor Type", "Number of Processors",
                             "Total Physical Memory", "Free Physical Memory", "Total Virtual Memory",
                             "Free Virtual Memory"}) {
        const qsizetype found = items.indexOf(QString::fromLatin1(item), at);
        ASSERT_GE(found, at) << item;
        at = found + 1;
    }
    EXPECT_EQ(valueOf(rows, "Local Hostname"), QString::fromLocal8Bit(name));
    EXPECT_EQ(valueOf(rows, "Resolved Hostname"), QStringLiteral("localhost"));
    EXPECT_GT(valueOf(rows, "Number of Processors").toInt(), 0);
    EXPECT_TRUE(valueOf(rows, "Total Physical Memory").endsWith(u'K'));
    EXPECT_TRUE(valueOf(rows, "Up Time").endsWith(QStringLiteral(" Seconds")));
    EXPECT_TRUE(valueOf(rows, "Kernel").startsWith(real.kernelRelease() + u' '));
    // This machine has no system bus: the time and date service cannot be asked.
    EXPECT_EQ(valueOf(rows, "Time Synchronised"), QStringLiteral("Unknown"));
    EXPECT_TRUE(shell.prompts.messages.isEmpty()) << shell.prompts.texts().join(u'|').toStdString();
}

TEST(UpTimeText, SplitsMillisecondsIntoDaysHoursMinutesAndSeconds) {
    struct Case {
        std::uint64_t ms;
        const char* expected;
    };
    const Case cases[] = {
        {0, "0 Days, 0 Hours, 0 Minutes, 0 Seconds"},
        {999, "0 Days, 0 Hours, 0 Minutes, 0 Seconds"},
        {129600000, "1 Days, 12 Hours, 0 Minutes, 0 Seconds"},
        {86399999, "0 Days, 23 Hours, 59 Minutes, 59 Seconds"},
        // Past 24.8 days a signed 32-bit millisecond count would wrap; the count here does not.
        {2147483648ull, "24 Days, 20 Hours, 31 Minutes, 23 Seconds"},
        {30ull * 86400000ull + 3723000ull, "30 Days, 1 Hours, 2 Minutes, 3 Seconds"},
        {4294967296ull, "49 Days, 17 Hours, 2 Minutes, 47 Seconds"},
        {400ull * 86400000ull, "400 Days, 0 Hours, 0 Minutes, 0 Seconds"},
    };
    for (const auto& c : cases) EXPECT_EQ(UpTimeText(c.ms), QString::fromLatin1(c.expected)) << c.ms;
}

TEST(MemoryText, WritesKilobytesWithTheLocalesGrouping) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case {
        std::uint64_t bytes;
        QLocale locale;
        const char* expected;
    };
    const Case cases[] = {
        {536330240, us, "523,760K"},   {536330240, german, "523.760K"}, {1023, us, "K"},
        {0, us, "K"},                  {1024, us, "1K"},                {2047, us, "1K"},
        {1024000, us, "1,000K"},       {1023999, us, "999K"},
        {17179869184ull * 1024, us, "17,179,869,184K"},
    };
    for (const auto& c : cases) EXPECT_EQ(MemoryText(c.bytes, c.locale), QString::fromLatin1(c.expected)) << c.bytes;
}

TEST(LocalInfoTexts, LinkStatesSpeedsAndAddressKinds) {
    NetworkInterface l;
    const struct {
        const char* state;
        bool running;
        const char* text;
    } states[] = {
        {"up", true, "Up"},           {"down", false, "Down"},           {"dormant", true, "Dormant"},
        {"lowerlayerdown", false, "Lower Layer Down"}, {"notpresent", false, "Not Present"},
        {"testing", true, "Testing"}, {"unknown", true, "Unknown"},      {"odd", true, "Unknown"},
        {"", true, "Up"},             {"", false, "Down"},
    };
    for (const auto& c : states) {
        l.operState = QString::fromLatin1(c.state);
        l.running = c.running;
        EXPECT_EQ(LinkStateText(l), QString::fromLatin1(c.text)) << c.state;
    }
    EXPECT_EQ(LinkSpeedText(10000), QStringLiteral("10000 Mb/s"));
    EXPECT_EQ(LinkSpeedText(std::nullopt), QStringLiteral("Unknown"));
    EXPECT_EQ(LinkSpeedText(-1), QStringLiteral("Unknown"));

    QHostAddress scoped(QStringLiteral("fe80::1"));
    scoped.setScopeId(QStringLiteral("wlan0"));
    const struct {
        QHostAddress address;
        const char* text;
    } addresses[] = {
        {QHostAddress(QStringLiteral("2001:db8:0:0:1:0:0:1")), "2001:db8::1:0:0:1 (Global)"},
        {QHostAddress(QStringLiteral("fd12:3456::1")), "fd12:3456::1 (Unique Local)"},
        {QHostAddress(QStringLiteral("fc00::1")), "fc00::1 (Unique Local)"},
        {scoped, "fe80::1%wlan0 (Link Local)"},
        {QHostAddress(QStringLiteral("fec0::1")), "fec0::1 (Site Local)"},
    };
    for (const auto& c : addresses) EXPECT_EQ(Ipv6AddressText(c.address), QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(GatewayText({scoped, QStringLiteral("wlan0")}), QStringLiteral("fe80::1%wlan0 (wlan0)"));
}

TEST(LocalInfoTexts, TimeSynchronisationZoneAndKernel) {
    EXPECT_EQ(TimeSyncText(std::nullopt), QStringLiteral("Unknown"));
    EXPECT_EQ(TimeSyncText(TimeSyncFacts{true, true, true}), QStringLiteral("Yes (NTP Service Enabled)"));
    EXPECT_EQ(TimeSyncText(TimeSyncFacts{false, false, true}), QStringLiteral("No (NTP Service Disabled)"));
    EXPECT_EQ(TimeSyncText(TimeSyncFacts{false, false, false}), QStringLiteral("No (No NTP Service)"));
    EXPECT_EQ(TimeSyncText(TimeSyncFacts{true, false, true}), QStringLiteral("Yes (NTP Service Disabled)"));

    const QDateTime winter(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);
    const QDateTime summer(QDate(2026, 7, 15), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(TimeZoneText(QStringLiteral("Europe/Berlin"), winter), QStringLiteral("Europe/Berlin (UTC+01:00)"));
    EXPECT_EQ(TimeZoneText(QStringLiteral("Europe/Berlin"), summer), QStringLiteral("Europe/Berlin (UTC+02:00)"));
    EXPECT_EQ(TimeZoneText(QStringLiteral("America/St_Johns"), winter),
              QStringLiteral("America/St_Johns (UTC-03:30)"));
    EXPECT_EQ(TimeZoneText(QStringLiteral("UTC"), winter), QStringLiteral("UTC (UTC+00:00)"));
    EXPECT_EQ(TimeZoneText(QString(), winter), QStringLiteral("Unknown"));
    EXPECT_EQ(TimeZoneText(QStringLiteral("Nowhere/Atlantis"), winter), QStringLiteral("Unknown"));

    EXPECT_EQ(KernelText(QStringLiteral("6.1.0-18-amd64"), QStringLiteral("x86_64")),
              QStringLiteral("6.1.0-18-amd64 x86_64"));
    EXPECT_EQ(KernelText(QStringLiteral("6.1.0"), QString()), QStringLiteral("6.1.0"));
    EXPECT_EQ(KernelText(QString(), QString()), QStringLiteral("Unknown"));
}

TEST(ConnectionTypeText, DescribesTheFlagsInOrder) {
    struct Case {
        ConnectionState state;
        const char* expected;
    };
    const Case cases[] = {
        {{false, kConnectionLan | kConnectionConfigured}, "Not connected to the internet now."},
        {{true, 0}, "."},
        {{true, kConnectionConfigured | kConnectionLan},
         "You have a network connection configured.\r\nThe local system connects to the Internet via a LAN."},
        {{true, kConnectionConfigured | kConnectionLan | kConnectionProxy},
         "You have a network connection configured.\r\nThe local system connects to the Internet via a LAN, and "
         "uses a proxy server. "},
        {{true, kConnectionModem | kConnectionOffline | kConnectionModemBusy},
         ".The local system uses a modem to connect to the Internet. The connection is currently offline. "
         "The local system's modem is busy with a non-Internet connection. "},
    };
    for (const auto& c : cases) EXPECT_EQ(ConnectionTypeText(c.state), QString::fromLatin1(c.expected)) << c.expected;
}

TEST(GetConnectionState, ComesFromTheDefaultRouteAndItsInterface) {
    test::FixedSystemFacts facts;
    facts.interfaces.interfaces = {link(2, "eth0", {}, {}), link(3, "ppp0", {}, {}, LinkKind::PointToPoint)};
    facts.interfaces.interfaces[1].running = false;
    struct Case {
        const char* route;
        bool proxy;
        bool connected;
        unsigned flags;
    };
    const Case cases[] = {
        {"", false, false, 0},
        {"", true, false, 0},
        {"eth0", false, true, kConnectionConfigured | kConnectionLan},
        {"eth0", true, true, kConnectionConfigured | kConnectionLan | kConnectionProxy},
        {"ppp0", false, true, kConnectionConfigured | kConnectionModem | kConnectionOffline},
        {"gone0", false, true, kConnectionConfigured},
    };
    for (const auto& c : cases) {
        facts.defaultRoute = QString::fromLatin1(c.route);
        facts.proxy = c.proxy;
        const ConnectionState state = GetConnectionState(facts);
        EXPECT_EQ(state.connected, c.connected) << c.route;
        EXPECT_EQ(state.flags, c.flags) << c.route;
    }
}

}  // namespace
}  // namespace uvv
