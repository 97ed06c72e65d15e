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
        facts.buildId.clear();
        facts.kernel = QStringLiteral("6.1.0-18-amd64");
        facts.uptime = 129600000;  // a day and a half
        facts.processor = QStringLiteral("Intel(R) Xeon(R) CPU @ 2.20GHz");
        facts.processors = 2;
        facts.memoryFacts = {536330240, 268435456, 1073741824, 1048576};
        facts.interfaces.interfaces = {
            link(1, "lo", {{127, 0, 0, 1}}, QByteArray(6, '\0'), LinkKind::Other, true),
            link(2, "eth0", {{198, 18, 0, 10}}, QByteArray::fromHex("525400abcdef")),
        };
        facts.defaultRoute = QStringLiteral("eth0");
        facts.resolverConfig = QStringLiteral("nameserver 198.18.0.53\n");
        facts.dhcp = {QStringLiteral("198.18.0.54")};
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
        {"NIC #0 IP Address", "198.18.0.10"},
        {"NIC #0 MAC Address", "52-54-00-AB-CD-EF"},
        {"Connection Status", "Online"},
        {"Connection Type", "You have a network connection configured.\r\nThe local system connects to the Internet via a LAN."},
        {"DNS Server #1", "198.18.0.53"},
        {"DNS Server #2", "198.18.0.54"},
        {"Network User Name", "ann"},
        {"Workstation ID", "ws1"},
        {"PDC Server Name", ""},
        {"PDC Server Time", ""},
        {"Winsock Version", "1.1"},
        {sp, sp},
        {"--- Windows Information", sp},
        {"Windows Version", "Debian GNU/Linux 12 (bookworm)"},
        {"Windows Build Number", "6.1.0"},
        {"Windows Directory", "/"},
        {"Windows Service Pack", "None Found"},
        {"Windows Up Time", "1 Days, 12 Hours, 0 Minutes, 0 Seconds"},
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
        "Retrieving Local Hostname", "Retrieving Resolved Hostname", "Retrieving Local IP Address",
        "Retrieving MAC Address", "Retrieving Connection Status", "Retrieving Connection Type",
        "Retrieving DNS Server #1", "Retrieving DNS Server #2", "Retrieving Network User Name",
        "Retrieving Workstation ID", "Retrieving PDC Server Name", "Retrieving PDC Server Time",
        "Retrieving Winsock Version", "Retrieving Windows Version", "Retrieving Windows Build Number",
        "Retrieving Windows Directory", "Retrieving Windows Service Pack", "Retrieving Windows Up Time",
        "Retrieving Processor Type", "Retrieving Number of Processors", "Retrieving Total Physical Memory",
        "Retrieving Free Physical Memory", "Retrieving Total Virtual Memory", "Retrieving Free Virtual Memory",
        "Localhost Information Loaded"};
    EXPECT_EQ(shell.statusTexts, statuses);
}

TEST_F(LocalInfoTest, AddressesAndMacAddressesArePairedByPosition) {
    const QByteArray mac = QByteArray::fromHex("000a0f102030");
    struct Case {
        const char* what;
        std::vector<NetworkInterface> interfaces;
        Rows expected;
    };
    const Case cases[] = {
        {"two addresses, one adapter",
         {link(2, "eth0", {{198, 18, 0, 10}, {198, 18, 1, 10}}, mac)},
         {{"NIC #0 IP Address", "198.18.0.10"}, {"NIC #0 MAC Address", "00-0A-0F-10-20-30"},
          {"NIC #1 IP Address", "198.18.1.10"}, {"NIC #1 MAC Address", ""}}},
        {"three addresses, one adapter: the third has no MAC row",
         {link(2, "eth0", {{198, 18, 0, 10}, {198, 18, 1, 10}}, mac), link(3, "tun0", {{10, 8, 0, 1}}, {})},
         {{"NIC #0 IP Address", "198.18.0.10"}, {"NIC #0 MAC Address", "00-0A-0F-10-20-30"},
          {"NIC #1 IP Address", "198.18.1.10"}, {"NIC #1 MAC Address", ""}, {"NIC #2 IP Address", "10.8.0.1"}}},
        {"an adapter without an address", {link(2, "eth0", {}, mac)},
         {{"NIC #0 IP Address", ""}, {"NIC #0 MAC Address", "00-0A-0F-10-20-30"}}},
        {"loopback alone", {link(1, "lo", {{127, 0, 0, 1}}, QByteArray(6, '\0'), LinkKind::Other, true)},
         {{"NIC #0 IP Address", ""}}},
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
    EXPECT_EQ(QCoro::waitFor(LocalAddressList(shell)), QStringList{QString()});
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
    facts.kernel = QStringLiteral("weird");
    facts.buildId = QStringLiteral("rolling");
    facts.uptime.reset();
    facts.processor = QString();
    facts.processors = 0;
    facts.memoryFacts = {std::nullopt, 1024, std::nullopt, 0};
    facts.defaultRoute.clear();
    const Rows rows = build();
    EXPECT_EQ(valueOf(rows, "Local Hostname"), QString());
    // No host name means no local address: the reverse lookup tells why.
    EXPECT_EQ(valueOf(rows, "Resolved Hostname"), QString());
    EXPECT_EQ(shell.prompts.texts(), QStringList{"String Passed Is An Invalid IP."});
    EXPECT_EQ(valueOf(rows, "Connection Status"), QStringLiteral("Offline"));
    EXPECT_EQ(valueOf(rows, "Connection Type"), QStringLiteral("Not connected to the internet now."));
    EXPECT_EQ(valueOf(rows, "Network User Name"), QString());
    EXPECT_EQ(valueOf(rows, "Workstation ID"), QStringLiteral("?"));
    EXPECT_EQ(valueOf(rows, "Windows Version"), QStringLiteral("Unknown"));
    EXPECT_EQ(valueOf(rows, "Windows Build Number"), QString());
    EXPECT_EQ(valueOf(rows, "Windows Service Pack"), QStringLiteral("rolling"));
    EXPECT_EQ(valueOf(rows, "Windows Up Time"), QString());
    EXPECT_EQ(valueOf(rows, "Processor Type"), QStringLiteral("Unknown"));
    EXPECT_EQ(valueOf(rows, "Number of Processors"), QString());
    EXPECT_EQ(valueOf(rows, "Total Physical Memory"), QString());
    EXPECT_EQ(valueOf(rows, "Free Physical Memory"), QStringLiteral("1K"));
    EXPECT_EQ(valueOf(rows, "Total Virtual Memory"), QString());
    EXPECT_EQ(valueOf(rows, "Free Virtual Memory"), QStringLiteral("1K"));
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Localhost Information Loaded"));
}

TEST_F(LocalInfoTest, MissingProcFilesLeaveTheirRowsEmpty) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LinuxSystemFactsPaths paths;
    for (QString* path : {&paths.osRelease, &paths.osReleaseFallback, &paths.memInfo, &paths.uptime, &paths.cpuInfo,
                          &paths.routes, &paths.resolverConfig, &paths.networkManagerLeases,
                          &paths.dhclientLeases, &paths.networkdLeases})
        *path = dir.filePath(QStringLiteral("missing"));
    LinuxSystemFacts missing(paths);
    shell.platform().facts = &missing;
    const Rows rows = build();
    for (const char* item : {"Windows Up Time", "Processor Type", "Total Physical Memory", "Free Physical Memory",
                             "Total Virtual Memory", "Free Virtual Memory"})
        EXPECT_EQ(valueOf(rows, QString::fromLatin1(item)), QString()) << item;
    EXPECT_EQ(valueOf(rows, "Connection Status"), QStringLiteral("Offline"));
    EXPECT_EQ(valueOf(rows, "Windows Version"), QStringLiteral("Unknown"));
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
    for (const char* item : {"--- Network Information", "Local Hostname", "Resolved Hostname", "NIC #0 IP Address",
                             "Connection Status", "Connection Type", "DNS Server #1", "Network User Name",
                             "Workstation ID", "PDC Server Name", "PDC Server Time", "Winsock Version",
                             "--- Windows Information", "Windows Version", "Windows Build Number",
                             "Windows Directory", "Windows Service Pack", "Windows Up Time",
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
    EXPECT_TRUE(valueOf(rows, "Windows Up Time").endsWith(QStringLiteral(" Seconds")));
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

TEST(KernelVersionText, TakesMajorMinorAndPatchOfTheRelease) {
    struct Case {
        const char* release;
        const char* expected;
    };
    const Case cases[] = {
        {"6.1.0-18-amd64", "6.1.0"}, {"5.15.153.1-microsoft-standard-WSL2", "5.15.153"},
        {"4.19", "4.19.0"},          {"7", "7.0.0"},
        {"", ""},                    {"linux-6.1", ""},
        {"06.01.07", "6.1.7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KernelVersionText(QString::fromLatin1(c.release)), QString::fromLatin1(c.expected)) << c.release;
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
