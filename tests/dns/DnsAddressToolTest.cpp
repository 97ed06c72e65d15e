#include "dns/core/DnsAddressTool.h"
#include "platform/NameResolver.h"

#include <gtest/gtest.h>

#include <QMap>

#include <cstring>

namespace uvv {
namespace {

// Host names and the addresses they resolve to; records every name asked for.
class TableResolver : public NameResolver {
public:
    QMap<QString, Ipv4Bytes> hosts;
    QStringList asked;
    std::optional<Ipv4Bytes> hostByName(const QString& host) override {
        asked << host;
        if (!hosts.contains(host)) return std::nullopt;
        return hosts.value(host);
    }
    std::optional<QString> hostByAddr(const Ipv4Bytes&) override { return std::nullopt; }
};

DnsAddress addressOf(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    const std::uint8_t bytes[4] = {a, b, c, d};
    DnsAddress value = 0;
    std::memcpy(&value, bytes, 4);
    return value;
}

TEST(DnsAddressTool, AddressToTextAndQueryName) {
    EXPECT_EQ(DnsAddressTool::AddressToText(addressOf(10, 1, 2, 3)), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(DnsAddressTool::AddressToText(addressOf(255, 0, 0, 1)), QStringLiteral("255.0.0.1"));
    EXPECT_EQ(DnsAddressTool::AddressToText(0), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(DnsAddressTool::AddressToQueryName(addressOf(10, 1, 2, 3)),
              QStringLiteral("3.2.1.10.in-addr.arpa"));
    EXPECT_EQ(DnsAddressTool::AddressToQueryName(addressOf(192, 0, 2, 255)),
              QStringLiteral("255.2.0.192.in-addr.arpa"));
}

TEST(DnsAddressTool, TextToAddressHasInetAddrSemantics) {
    struct Case {
        const char* text;
        DnsAddress expected;
    } cases[] = {
        {"10.1.2.3", addressOf(10, 1, 2, 3)},
        {"010.1.2.3", addressOf(8, 1, 2, 3)},  // octal part, as inet_addr reads it
        {"0x7f.1", addressOf(127, 0, 0, 1)},
        {"1.2.3.4", addressOf(1, 2, 3, 4)},
        {"255.255.255.255", 0},
        {"256.1.1.1", 0},
        {"a1.b2.c3.d4", 0},
        {"www.example.test", 0},
        {"", 0},
        {"1.2.3.\u00E94", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DnsAddressTool::TextToAddress(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(DnsAddressTool, ResolveServerAddressTakesNumbersDirectlyAndNamesThroughTheResolver) {
    TableResolver table;
    table.hosts.insert(QStringLiteral("ns.example.test"), Ipv4Bytes{198, 18, 0, 53});
    DnsAddressTool tool(&table);
    EXPECT_EQ(tool.ResolveServerAddress(QStringLiteral("127.0.0.53")), addressOf(127, 0, 0, 53));
    EXPECT_EQ(tool.ResolveServerAddress(QStringLiteral("255.255.255.255")), 0u);
    EXPECT_TRUE(table.asked.isEmpty());
    EXPECT_EQ(tool.ResolveServerAddress(QStringLiteral("ns.example.test")), addressOf(198, 18, 0, 53));
    EXPECT_EQ(tool.ResolveServerAddress(QStringLiteral("missing.example.test")), 0u);
    EXPECT_EQ(table.asked, (QStringList{QStringLiteral("ns.example.test"),
                                        QStringLiteral("missing.example.test")}));
    EXPECT_EQ(tool.ResolveServerAddress(QString()), 0u);
    EXPECT_EQ(DnsAddressTool().ResolveServerAddress(QStringLiteral("ns.example.test")), 0u);
}

}  // namespace
}  // namespace uvv
