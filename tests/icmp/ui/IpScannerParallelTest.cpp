// The IP scanner's parallel mode: every address looked up at once through the DNS transport (the
// host table first), an echo beside each look-up, the MAC address and maker of hosts on a local
// link, rows in address order, at most 64 of each in flight, and Stop ending all of it.
#include "icmp/SweepFakes.h"
#include "support/FakeShell.h"
#include "support/TableRows.h"

#include "shell/core/SettingsStore.h"
#include "shell/core/VisibleText.h"
#include "icmp/ui/IpScannerPage.h"
#include "platform/Addresses.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace uvv::test {
namespace {

const DnsAddress kFirst(QStringLiteral("198.18.1.1"));
const DnsAddress kSecond(QStringLiteral("198.18.2.2"));

QByteArray mac(std::initializer_list<int> bytes) {
    QByteArray out;
    for (int b : bytes) out.append(static_cast<char>(b));
    return out;
}

class IpScannerParallelTest : public ::testing::Test {
protected:
    IpScannerParallelTest() {
        shell.platform().resolver = &resolver;
        shell.platform().icmp = &icmp;
        dns.servers = {kFirst, kSecond};
        hostBox.setEditable(true);
        frame.resize(450, 318);
        writeHosts("");
        SweepServices services;
        services.makeDnsResolver = dns.maker();
        services.hostsFile = dir.filePath(QStringLiteral("hosts"));
        services.ouiFolder = QStringLiteral(UVV_IEEE_FIXTURE);
        services.readNeighbours = [this] {
            ++neighbourReads;
            return neighbours;
        };
        page = std::make_unique<IpScannerPage>(shell, &frame, &hostBox, nullptr, services);
        ui().IPScanParallel->setChecked(true);
    }
    const Ui::IpScannerPage& ui() const { return page->form(); }
    void writeHosts(const QByteArray& text) {
        QFile file(dir.filePath(QStringLiteral("hosts")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    void setRange(const QString& start, const QString& end) {
        ui().StartIP->setText(start);
        ui().EndIP->setText(end);
    }
    QStringList addresses() const {
        QStringList out;
        for (int i = 0; i < ui().IPSCANLV->topLevelItemCount(); ++i)
            out << ui().IPSCANLV->topLevelItem(i)->text(0);
        return out;
    }
    QStringList askedNames() const {
        QStringList out;
        for (const TableDns::Question& q : dns.asked) out << q.name;
        return out;
    }
    static QStringList run(const char* prefix, int first, int last) {
        QStringList out;
        for (int i = first; i <= last; ++i) out << QString::fromLatin1(prefix) + QString::number(i);
        return out;
    }

    QTemporaryDir dir;
    FakeShell shell;
    TableNameResolver resolver;
    TableDns dns;
    AddressedIcmpService icmp;
    std::vector<Neighbour> neighbours;
    std::atomic<int> neighbourReads{0};
    QGroupBox frame;
    QComboBox hostBox;
    std::unique_ptr<IpScannerPage> page;
};

TEST_F(IpScannerParallelTest, EveryAddressGetsItsNameEchoAndLinkAddress) {
    writeHosts("198.18.7.1 from-hosts.test\n198.18.7.6 esc\x1b.test\n");
    auto ptr = [](const char* address) { return ReverseName(QHostAddress(QString::fromLatin1(address))); };
    dns.answers.insert(ptr("198.18.7.2"), DnsAnswer::name(QStringLiteral("two.test")));
    dns.perServer[kFirst].insert(ptr("198.18.7.3"), DnsAnswer::code(2));
    dns.perServer[kSecond].insert(ptr("198.18.7.3"), DnsAnswer::name(QStringLiteral("three.test")));
    dns.answers.insert(ptr("198.18.7.4"), DnsAnswer::timedOut());
    dns.answers.insert(ptr("198.18.7.7"), DnsAnswer::name(QStringLiteral("   ")));
    icmp.alive = {{QStringLiteral("198.18.7.1"), 1}, {QStringLiteral("198.18.7.2"), 3},
                  {QStringLiteral("198.18.7.3"), 0}};
    neighbours = {{QHostAddress(QStringLiteral("198.18.7.2")), mac({0xAA, 0xBB, 0xCC, 0xDD, 0xE0, 0x01})},
                  {QHostAddress(QStringLiteral("198.18.7.3")), mac({0x02, 0, 0, 0, 0, 0x03})},
                  {QHostAddress(QStringLiteral("198.18.7.9")), mac({0x02, 0, 0, 0, 0, 0x09})},
                  {QHostAddress(QStringLiteral("fe80::2")), mac({0x02, 0, 0, 0, 0, 0x02})}};
    setRange(QStringLiteral("198.18.7.0"), QStringLiteral("7"));
    QCoro::waitFor(page->IPScanStart_Click());

    QTreeWidget* table = ui().IPSCANLV;
    ASSERT_EQ(table->columnCount(), 6);
    ASSERT_EQ(table->topLevelItemCount(), 8);
    const QStringList expected[] = {
        {"198.18.7.0", "Not Found", "No", "", "", ""},
        {"198.18.7.1", "from-hosts.test", "Yes", "1", "", ""},
        {"198.18.7.2", "two.test", "Yes", "3", "AA-BB-CC-DD-E0-01", "Small Block Maker"},
        {"198.18.7.3", "three.test", "Yes", "0", "02-00-00-00-00-03", ""},
        {"198.18.7.4", "Not Found", "No", "", "", ""},
        {"198.18.7.5", "Not Found", "No", "", "", ""},
        {"198.18.7.6", QStringLiteral("esc") + VisibleControl(0x1b) + QStringLiteral(".test"), "No",
         "", "", ""},
        {"198.18.7.7", "Not Found", "No", "", "", ""},
    };
    for (int i = 0; i < 8; ++i) EXPECT_EQ(rowTexts(table, i), expected[i]) << i;

    // The host table answered for its addresses; the others were asked, the failures twice.
    QStringList asked = askedNames();
    std::sort(asked.begin(), asked.end());
    QStringList wanted;
    for (const char* a : {"198.18.7.0", "198.18.7.2", "198.18.7.3", "198.18.7.3", "198.18.7.4",
                          "198.18.7.4", "198.18.7.5", "198.18.7.7"})
        wanted << ptr(a);
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(asked, wanted);
    QStringList echoed = icmp.sent;
    std::sort(echoed.begin(), echoed.end());
    EXPECT_EQ(echoed, run("198.18.7.", 0, 7));
    EXPECT_EQ(neighbourReads, 1);

    EXPECT_EQ(shell.statusTexts.first(), QStringLiteral("Scanning In Parallel: 0 Of 8 Addresses Done"));
    EXPECT_TRUE(shell.statusTexts.contains(QStringLiteral("Scanning In Parallel: 8 Of 8 Addresses Done")));
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Finished Scanning"));
    EXPECT_EQ(shell.begins, 1);
    EXPECT_EQ(shell.endActivities, 1);
    EXPECT_TRUE(shell.prompts.messages.isEmpty());
    EXPECT_TRUE(ui().IPScanStart->isEnabled());
    EXPECT_TRUE(ui().IPScanParallel->isEnabled());
    EXPECT_FALSE(ui().IPScanStop->isEnabled());
    EXPECT_TRUE(resolver.reverseLookups().isEmpty());

    // The report carries every column the table shows.
    const QStringList lines = page->report().body.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("IP Address\tHostname\tAlive\tMS\tMAC Address\tVendor\t"));
    EXPECT_EQ(lines[3],
              QStringLiteral("198.18.7.2\ttwo.test\tYes\t3\tAA-BB-CC-DD-E0-01\tSmall Block Maker\t"));
}

TEST_F(IpScannerParallelTest, AtMost64OfEachInFlightAndRowsInAddressOrder) {
    dns.gate.held = true;
    icmp.gate.held = true;
    setRange(QStringLiteral("198.18.8.0"), QStringLiteral("255"));
    shell.launch(page->IPScanStart_Click());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dns.inFlight.now == 64 && icmp.inFlight.now == 64; }));
    // Everything the window can start is out; nothing more goes until an answer comes.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(dns.asked.size(), 64);
    EXPECT_EQ(icmp.sent.size(), 64);
    EXPECT_EQ(addresses(), run("198.18.8.", 0, 63));
    EXPECT_FALSE(ui().IPScanStart->isEnabled());
    EXPECT_FALSE(ui().IPScanParallel->isEnabled());

    dns.gate.release();
    icmp.gate.release();
    ASSERT_TRUE(shell.settle());
    EXPECT_EQ(dns.inFlight.most, 64);
    EXPECT_EQ(icmp.inFlight.most, 64);
    EXPECT_EQ(addresses(), run("198.18.8.", 0, 255));
    EXPECT_EQ(dns.asked.size(), 256);
    EXPECT_EQ(icmp.sent.size(), 256);
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Finished Scanning"));
}

TEST_F(IpScannerParallelTest, StopEndsEveryQueryAndEchoAtOnce) {
    dns.gate.held = true;
    icmp.gate.held = true;
    setRange(QStringLiteral("198.18.8.0"), QStringLiteral("200"));
    shell.launch(page->IPScanStart_Click());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dns.inFlight.now == 64 && icmp.inFlight.now == 64; }));
    QTest::mouseClick(ui().IPScanStop, Qt::LeftButton);
    // Well within the fakes' own 20-second limit: only the Stop can have ended the waits.
    ASSERT_TRUE(shell.settle(10000));
    EXPECT_EQ(dns.inFlight.now, 0);
    EXPECT_EQ(icmp.inFlight.now, 0);
    EXPECT_EQ(dns.asked.size(), 64);
    EXPECT_EQ(icmp.sent.size(), 64);
    EXPECT_EQ(ui().IPSCANLV->topLevelItemCount(), 64);
    EXPECT_EQ(ui().IPSCANLV->topLevelItem(0)->text(1), QString());
    EXPECT_EQ(neighbourReads, 0);
    ASSERT_GE(shell.statusTexts.size(), 2);
    EXPECT_EQ(shell.statusTexts[shell.statusTexts.size() - 2], QStringLiteral("Cancelling Scan..."));
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Finished Scanning"));
    EXPECT_TRUE(ui().IPScanStart->isEnabled());
    EXPECT_FALSE(ui().IPScanStop->isEnabled());
}

TEST_F(IpScannerParallelTest, WithoutIcmpTheNamesStillComeAndTheUserLearnsHowToAllowIt) {
    icmp.openFails = true;
    dns.answers.insert(ReverseName(QHostAddress(QStringLiteral("198.18.7.2"))),
                       DnsAnswer::name(QStringLiteral("two.test")));
    setRange(QStringLiteral("198.18.7.1"), QStringLiteral("3"));
    QCoro::waitFor(page->IPScanStart_Click());
    ASSERT_EQ(ui().IPSCANLV->topLevelItemCount(), 3);
    EXPECT_EQ(rowTexts(ui().IPSCANLV, 1), QStringList({"198.18.7.2", "two.test", "", "", "", ""}));
    EXPECT_EQ(rowTexts(ui().IPSCANLV, 2), QStringList({"198.18.7.3", "Not Found", "", "", "", ""}));
    EXPECT_TRUE(shell.statusTexts.contains(QStringLiteral("Scanning In Parallel: 3 Of 3 Addresses Done")));
    EXPECT_EQ(shell.prompts.texts(),
              QStringList({"ICMP echo requests are not allowed for this user."}));
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Finished Scanning"));
}

TEST_F(IpScannerParallelTest, AnIpv6RangeIsNamedByItsNibbleNamesAndCheckedWithEchoes) {
    const QHostAddress one(QStringLiteral("fd00:20::1"));
    dns.answers.insert(ReverseName(one), DnsAnswer::name(QStringLiteral("one.six.test")));
    neighbours = {{one, mac({0x00, 0x00, 0x0C, 0x12, 0x34, 0x56})}};
    icmp.alive = {{QStringLiteral("fd00:20::1"), 2}};
    setRange(QStringLiteral("fd00:20::"), QStringLiteral("2"));
    QCoro::waitFor(page->IPScanStart_Click());
    ASSERT_EQ(ui().IPSCANLV->topLevelItemCount(), 3);
    EXPECT_EQ(rowTexts(ui().IPSCANLV, 0), QStringList({"fd00:20::", "Not Found", "No", "", "", ""}));
    EXPECT_EQ(rowTexts(ui().IPSCANLV, 1), QStringList({"fd00:20::1", "one.six.test", "Yes", "2",
                                                       "00-00-0C-12-34-56", "Cisco Systems, Inc"}));
    EXPECT_EQ(rowTexts(ui().IPSCANLV, 2), QStringList({"fd00:20::2", "Not Found", "No", "", "", ""}));
    QStringList echoed = icmp.sent;
    std::sort(echoed.begin(), echoed.end());
    EXPECT_EQ(echoed, QStringList({"fd00:20::", "fd00:20::1", "fd00:20::2"}));
    EXPECT_EQ(dns.asked.size(), 3);
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Finished Scanning"));
}

TEST_F(IpScannerParallelTest, TheCheckBoxChoosesTheColumnsAndIsStored) {
    QTreeWidget* table = ui().IPSCANLV;
    auto captions = [table] {
        QStringList out;
        for (int c = 0; c < table->columnCount(); ++c) out << table->headerItem()->text(c);
        return out;
    };
    EXPECT_EQ(captions(), QStringList({"IP Address", "Hostname", "Alive", "MS", "MAC Address", "Vendor"}));
    ui().IPScanParallel->setChecked(false);
    EXPECT_EQ(captions(), QStringList({"IP Address", "Hostname"}));

    // Unticked, the page scans as it always has: the system resolver, no echo.
    resolver.reverse.insert(QStringLiteral("198.18.7.1"), QStringLiteral("one.test"));
    setRange(QStringLiteral("198.18.7.1"), QStringLiteral("2"));
    QCoro::waitFor(page->IPScanStart_Click());
    EXPECT_EQ(rowTexts(table, 0), QStringList({"198.18.7.1", "one.test"}));
    EXPECT_EQ(resolver.reverseLookups(), QStringList({"198.18.7.1", "198.18.7.2"}));
    EXPECT_TRUE(dns.asked.isEmpty());
    EXPECT_TRUE(icmp.sent.isEmpty());
    EXPECT_EQ(page->report().body.split(QStringLiteral("\r\n"))[0], QStringLiteral("IP Address\tHostname\t"));

    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    for (const bool parallel : {true, false}) {
        ui().IPScanParallel->setChecked(parallel);
        {
            SettingsStore store(file);
            page->saveSettings(store);
            ASSERT_TRUE(store.flush().isEmpty());
            EXPECT_EQ(store.read(QStringLiteral("Settings"), QStringLiteral("IPScanParallel"), QString()),
                      parallel ? QStringLiteral("1") : QStringLiteral("0"));
        }
        ui().IPScanParallel->setChecked(!parallel);
        SettingsStore store(file);
        page->loadSettings(store);
        EXPECT_EQ(ui().IPScanParallel->isChecked(), parallel);
        EXPECT_EQ(table->columnCount(), parallel ? 6 : 2);
    }
}

}  // namespace
}  // namespace uvv::test
