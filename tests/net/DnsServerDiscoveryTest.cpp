#include "net/core/DnsServerDiscovery.h"
#include "support/FixedSystemFacts.h"

#include <gtest/gtest.h>

namespace uvv {
namespace {

// Facts that give a chosen resolver configuration and DHCP list.
struct FixedFacts : test::FixedSystemFacts {
    FixedFacts(QString config, QStringList servers) {
        resolverConfig = std::move(config);
        dhcp = std::move(servers);
    }
};

TEST(CutAtNul, KeepsTheTextUpToTheFirstNul) {
    struct Case {
        QString text, expected;
    };
    const Case cases[] = {
        {QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.1")},
        {QString::fromUtf16(u"10.0.0.1\0garbage", 16), QStringLiteral("10.0.0.1")},
        {QString::fromUtf16(u"\0abc", 4), QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(CutAtNul(c.text), c.expected) << c.text.toStdString();
}

TEST(MergeServerLists, KeepsEachEntryOnceInFirstOrderByExactComparison) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"10.0.0.1 10.0.0.2 10.0.0.1", "10.0.0.1 10.0.0.2"},
        // A server that is a prefix or a part of an earlier one is its own entry.
        {"10.0.0.11 10.0.0.1", "10.0.0.11 10.0.0.1"},
        {"110.0.0.1 10.0.0.1 10.0.0.11", "110.0.0.1 10.0.0.1 10.0.0.11"},
        {"  10.0.0.1   10.0.0.2  ", "10.0.0.1 10.0.0.2"},
        {"", ""},
        {"   ", ""},
        // Comparison is case-sensitive; commas do not separate entries.
        {"ns.example NS.example ns.example", "ns.example NS.example"},
        {"10.0.0.1,10.0.0.2 10.0.0.1", "10.0.0.1,10.0.0.2 10.0.0.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MergeServerLists(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected))
            << c.text;
}

TEST(StaticNameServers, ReadsTheNameserverLinesInOrder) {
    const QString config = QStringLiteral(
        "# generated\n"
        "search example.test\n"
        "nameserver 198.18.0.1\n"
        "  nameserver\t198.18.0.2   # second\n"
        "nameserver\n"
        "; nameserver 198.18.0.9\n"
        "options ndots:2\n"
        "nameserver 198.18.0.3;comment\r\n");
    EXPECT_EQ(StaticNameServers(config), QStringLiteral("198.18.0.1 198.18.0.2 198.18.0.3"));
    EXPECT_EQ(StaticNameServers(QString()), QString());
}

TEST(GetConfiguredDnsServers, ListsStaticServersFirstThenDhcpOnesEachOnce) {
    struct Case {
        QString config;
        QStringList dhcp;
        QStringList expected;
    };
    const QStringList fallback = kFallbackDnsServers.split(QLatin1Char(' '));
    const Case cases[] = {
        // A static server that DHCP also gives stays in its static position.
        {QStringLiteral("nameserver 10.0.0.2\nnameserver 10.0.0.1\n"),
         {QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.3")},
         {QStringLiteral("10.0.0.2"), QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.3")}},
        {QStringLiteral("nameserver 10.0.0.11\n"),
         {QStringLiteral("10.0.0.1")},
         {QStringLiteral("10.0.0.11"), QStringLiteral("10.0.0.1")}},
        {QString(), {QStringLiteral("10.0.0.7")}, {QStringLiteral("10.0.0.7")}},
        {QStringLiteral("nameserver 10.0.0.7\n"), {}, {QStringLiteral("10.0.0.7")}},
        // Neither source names a server: the fallback pair.
        {QString(), {}, fallback},
        {QStringLiteral("search example.test\n"), {QString()}, fallback},
    };
    for (const auto& c : cases) {
        FixedFacts facts(c.config, c.dhcp);
        EXPECT_EQ(GetConfiguredDnsServers(facts), c.expected) << c.config.toStdString();
    }
    EXPECT_EQ(fallback.size(), 2);
}

}  // namespace
}  // namespace uvv
