// The localhost report as a program started in a network namespace sees it: a link to a router
// with IPv4 and unique-local IPv6 addresses and default routes of both families through it, a
// link that is down, and a resolver configuration with search domains and a name server of each
// family.

#include "support/NetNamespace.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <unistd.h>

namespace uvv::test {
namespace {

using Rows = QList<QPair<QString, QString>>;

Rows parseRows(const QString& output) {
    Rows rows;
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab >= 0) rows.append({line.left(tab), line.mid(tab + 1)});
    }
    return rows;
}

QStringList valuesOf(const Rows& rows, const QString& item) {
    QStringList values;
    for (const auto& row : rows)
        if (row.first == item) values << row.second;
    return values;
}

// The rows of the interface named `name`: its "NIC #i ..." rows without the "NIC #i " part.
Rows interfaceRows(const Rows& rows, const QString& name) {
    QString prefix;
    for (const auto& row : rows)
        if (row.first.endsWith(QStringLiteral(" Interface")) && row.second == name)
            prefix = row.first.chopped(QStringLiteral("Interface").size());
    Rows out;
    if (prefix.isEmpty()) return out;
    for (const auto& row : rows)
        if (row.first.startsWith(prefix)) out.append({row.first.mid(prefix.size()), row.second});
    return out;
}

void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write " + path.toStdString());
    file.write(text);
}

TEST(LocalInfoIntegrationTest, TheReportShowsTheNamespacesLinksGatewaysAndSearchDomains) {
    if (const std::string why = NetTestBed::unavailableReason(); !why.empty()) GTEST_SKIP() << why;
    NetTestBed bed;
    NetNamespace& host = bed.addNamespace("host");
    NetNamespace& router = bed.addNamespace("router");
    for (NetNamespace* ns : {&host, &router}) {
        ns->sysctl("net.ipv6.conf.all.accept_dad", "0");
        ns->sysctl("net.ipv6.conf.default.accept_dad", "0");
    }
    bed.link(host, "198.18.30.2/24", router, "198.18.30.1/24");
    host.exec("ip -6 addr add fd00:30::2/64 dev to-router nodad");
    router.exec("ip -6 addr add fd00:30::1/64 dev to-host nodad");
    bed.route(host, "default", "198.18.30.1");
    host.exec("ip -6 route add default via fd00:30::1 dev to-router");
    // A second link that stays down, with an address of its own.
    host.exec("ip link add uvvdown0 type veth peer name uvvdown1");
    host.exec("ip addr add 198.18.31.2/24 dev uvvdown0");

    char name[256] = {};
    ASSERT_EQ(::gethostname(name, sizeof name - 1), 0);
    const QString hostName = QString::fromLocal8Bit(name);
    const QString etc = QStringLiteral("/etc/netns/") + QString::fromStdString(host.name());
    ASSERT_TRUE(QDir().mkpath(etc));
    struct RemoveEtc {
        QString path;
        ~RemoveEtc() { QDir(path).removeRecursively(); }
    } removeEtc{etc};
    writeFile(etc + QStringLiteral("/resolv.conf"),
              "search lab.uvv.test corp.uvv.test\nnameserver 198.18.30.1\nnameserver fd00:30::53\n");
    writeFile(etc + QStringLiteral("/hosts"),
              "127.0.0.1 localhost\n198.18.30.2 " + hostName.toUtf8() + ".lab.uvv.test " +
                  hostName.toUtf8() + "\n");

    const CommandResult probe = host.run(UVV_LOCALINFO_PROBE);
    ASSERT_EQ(probe.status, 0) << probe.output;
    const Rows rows = parseRows(QString::fromStdString(probe.output));
    const std::string shown = probe.output;

    EXPECT_EQ(valuesOf(rows, QStringLiteral("Local Hostname")), QStringList{hostName}) << shown;
    EXPECT_EQ(valuesOf(rows, QStringLiteral("Resolved Hostname")),
              QStringList{hostName + QStringLiteral(".lab.uvv.test")}) << shown;
    EXPECT_EQ(valuesOf(rows, QStringLiteral("Default Gateway")),
              (QStringList{QStringLiteral("198.18.30.1 (to-router)"), QStringLiteral("fd00:30::1 (to-router)")}))
        << shown;
    EXPECT_EQ(valuesOf(rows, QStringLiteral("Connection Status")), QStringList{QStringLiteral("Online")});
    EXPECT_EQ(valuesOf(rows, QStringLiteral("DNS Server #1")), QStringList{QStringLiteral("198.18.30.1")});
    EXPECT_EQ(valuesOf(rows, QStringLiteral("DNS Server #2")), QStringList{QStringLiteral("fd00:30::53")});
    EXPECT_EQ(valuesOf(rows, QStringLiteral("DNS Search Domains")),
              QStringList{QStringLiteral("lab.uvv.test corp.uvv.test")});

    const Rows up = interfaceRows(rows, QStringLiteral("to-router"));
    ASSERT_FALSE(up.isEmpty()) << shown;
    EXPECT_EQ(valuesOf(up, QStringLiteral("Link State")), QStringList{QStringLiteral("Up")}) << shown;
    EXPECT_EQ(valuesOf(up, QStringLiteral("Link Speed")), QStringList{QStringLiteral("10000 Mb/s")}) << shown;
    EXPECT_EQ(valuesOf(up, QStringLiteral("IP Address")), QStringList{QStringLiteral("198.18.30.2")});
    const QStringList v6 = valuesOf(up, QStringLiteral("IPv6 Address"));
    EXPECT_TRUE(v6.contains(QStringLiteral("fd00:30::2 (Unique Local)"))) << shown;
    EXPECT_EQ(v6.filter(QRegularExpression(QStringLiteral("^fe80::[0-9a-f:]+%to-router \\(Link Local\\)$"))).size(), 1)
        << shown;
    const QString mac = QString::fromStdString(host.run("cat /sys/class/net/to-router/address").output)
                            .trimmed().toUpper().replace(QLatin1Char(':'), QLatin1Char('-'));
    EXPECT_EQ(valuesOf(up, QStringLiteral("MAC Address")), QStringList{mac});

    const Rows down = interfaceRows(rows, QStringLiteral("uvvdown0"));
    ASSERT_FALSE(down.isEmpty()) << shown;
    EXPECT_EQ(valuesOf(down, QStringLiteral("Link State")), QStringList{QStringLiteral("Down")}) << shown;
    EXPECT_EQ(valuesOf(down, QStringLiteral("Link Speed")), QStringList{QStringLiteral("Unknown")}) << shown;
    EXPECT_EQ(valuesOf(down, QStringLiteral("IP Address")), QStringList{QStringLiteral("198.18.31.2")});
    EXPECT_TRUE(interfaceRows(rows, QStringLiteral("lo")).isEmpty());

    // The time and date service answers where the machine runs one, and is "Unknown" otherwise.
    const QStringList sync = valuesOf(rows, QStringLiteral("Time Synchronised"));
    ASSERT_EQ(sync.size(), 1) << shown;
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(Unknown|(Yes|No) \\((NTP Service Enabled|NTP Service "
                                                  "Disabled|No NTP Service)\\))$"))
                    .match(sync.constFirst())
                    .hasMatch())
        << shown;
    EXPECT_EQ(valuesOf(rows, QStringLiteral("box")), QStringList()) << shown;
}

}  // namespace
}  // namespace uvv::test
