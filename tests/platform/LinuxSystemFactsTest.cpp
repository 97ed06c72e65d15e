#include "platform/LinuxSystemFacts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace uvv {
namespace {

class LinuxSystemFactsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* sub : {"nm", "dhcp", "networkd"}) ASSERT_TRUE(QDir(dir.path()).mkpath(sub));
        paths.osRelease = path("os-release");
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
    EXPECT_EQ(facts.totalMemoryBytes(), 2048u * 1024u);
    EXPECT_EQ(facts.availableMemoryBytes(), 512u * 1024u);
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

TEST_F(LinuxSystemFactsTest, MissingFilesFallBackToTheSystemCallsOrEmptyValues) {
    LinuxSystemFacts facts(paths);
    EXPECT_TRUE(facts.osName().isEmpty());
    EXPECT_TRUE(facts.resolverConfigText().isEmpty());
    EXPECT_TRUE(facts.dhcpNameServers().isEmpty());
    // sysinfo answers for the memory and the uptime.
    EXPECT_GT(facts.totalMemoryBytes(), 0u);
    EXPECT_GT(facts.uptimeMilliseconds(), 0u);
}

TEST_F(LinuxSystemFactsTest, MachineFactsComeFromTheSystemCalls) {
    LinuxSystemFacts facts;
    char name[256] = {};
    ASSERT_EQ(gethostname(name, sizeof name - 1), 0);
    EXPECT_EQ(facts.hostName(), QString::fromLocal8Bit(name));
    EXPECT_FALSE(facts.userName().isEmpty());
    EXPECT_FALSE(facts.kernelRelease().isEmpty());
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
