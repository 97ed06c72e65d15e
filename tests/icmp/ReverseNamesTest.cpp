// Reverse look-ups of the parallel IP scan: the host table first, then PTR queries through the DNS
// transport with one retry, at the next server where there is one.
#include "icmp/SweepFakes.h"

#include "icmp/core/ReverseNames.h"
#include "platform/Addresses.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace uvv::test {
namespace {

const DnsAddress kFirst(QStringLiteral("198.18.1.1"));
const DnsAddress kSecond(QStringLiteral("198.18.2.2"));

TEST(ReverseNamesTest, HostTableFirstThenPointerQueriesWithOneRetry) {
    const HostsTable hosts = HostsTable::parse("198.18.9.1 listed.test\n");
    const QString ptr = QStringLiteral("2.9.18.198.in-addr.arpa");
    const struct {
        const char* name;
        const char* address;
        QList<DnsAddress> servers;
        QHash<DnsAddress, QHash<QString, DnsAnswer>> answers;
        const char* expected;
        QList<DnsAddress> asked;
    } cases[] = {
        {"listed in the host table", "198.18.9.1", {kFirst}, {}, "listed.test", {}},
        {"a pointer record", "198.18.9.2", {kFirst, kSecond},
         {{kFirst, {{ptr, DnsAnswer::name(QStringLiteral("two.test"))}}}}, "two.test", {kFirst}},
        {"no such name", "198.18.9.2", {kFirst, kSecond}, {}, "", {kFirst}},
        {"an answer without a pointer", "198.18.9.2", {kFirst},
         {{kFirst, {{ptr, DnsAnswer::code(0)}}}}, "", {kFirst}},
        {"a server failure, then the next server", "198.18.9.2", {kFirst, kSecond},
         {{kFirst, {{ptr, DnsAnswer::code(2)}}},
          {kSecond, {{ptr, DnsAnswer::name(QStringLiteral("two.test"))}}}},
         "two.test", {kFirst, kSecond}},
        {"no answer twice from the only server", "198.18.9.2", {kFirst},
         {{kFirst, {{ptr, DnsAnswer::timedOut()}}}}, "", {kFirst, kFirst}},
        {"refused by both", "198.18.9.2", {kFirst, kSecond},
         {{kFirst, {{ptr, DnsAnswer::code(5)}}}, {kSecond, {{ptr, DnsAnswer::code(5)}}}}, "",
         {kFirst, kSecond}},
        {"no server", "198.18.9.2", {}, {}, "", {}},
    };
    for (const auto& c : cases) {
        TableDns dns;
        dns.perServer = c.answers;
        ReverseNames names(dns.maker(), hosts, c.servers);
        const std::optional<QString> name =
            QCoro::waitFor(names.nameOf(QHostAddress(QString::fromLatin1(c.address)), nullptr));
        ASSERT_TRUE(name) << c.name;
        EXPECT_EQ(*name, QString::fromLatin1(c.expected)) << c.name;
        QList<DnsAddress> asked;
        for (const TableDns::Question& q : dns.asked) {
            asked << q.server;
            EXPECT_EQ(q.name, ptr) << c.name;
            EXPECT_EQ(q.type, 12) << c.name;
            EXPECT_EQ(q.cls, 1) << c.name;
            EXPECT_EQ(q.timeout, ReverseNames::kQueryTimeoutMs) << c.name;
        }
        EXPECT_EQ(asked, c.asked) << c.name;
    }
}

TEST(ReverseNamesTest, AnIpv6AddressIsAskedByItsNibbleName) {
    TableDns dns;
    const QHostAddress address(QStringLiteral("fd00:20::1"));
    dns.answers.insert(ReverseName(address), DnsAnswer::name(QStringLiteral("six.test")));
    ReverseNames names(dns.maker(), HostsTable(), {kFirst});
    EXPECT_EQ(QCoro::waitFor(names.nameOf(address, nullptr)), QStringLiteral("six.test"));
    ASSERT_EQ(dns.asked.size(), 1);
    EXPECT_TRUE(dns.asked[0].name.endsWith(QStringLiteral(".0.2.0.0.0.0.d.f.ip6.arpa")));
}

TEST(ReverseNamesTest, AStopEndsTheQueryWithoutARetry) {
    TableDns dns;
    dns.gate.held = true;
    StopSignal stop;
    bool requested = false;
    stop.watch(&requested);
    QTimer::singleShot(20, [&] {
        requested = true;
        stop.raise();
    });
    ReverseNames names(dns.maker(), HostsTable(), {kFirst, kSecond});
    EXPECT_FALSE(QCoro::waitFor(names.nameOf(QHostAddress(QStringLiteral("198.18.9.2")), &stop)));
    EXPECT_EQ(dns.asked.size(), 1);
}

TEST(ReverseNamesTest, SystemServersComeFromTheTransport) {
    TableDns dns;
    dns.servers = {kSecond, kFirst};
    EXPECT_EQ(ReverseNames::systemServers(dns.maker()), QList<DnsAddress>({kSecond, kFirst}));
    EXPECT_TRUE(ReverseNames::systemServers(DnsResolverMaker()).isEmpty());
}

}  // namespace
}  // namespace uvv::test
