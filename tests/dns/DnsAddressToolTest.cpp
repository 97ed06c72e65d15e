#include "dns/core/DnsAddressTool.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace uvv {
namespace {

using test::TableNameResolver;

QHostAddress address(const char* text) { return QHostAddress(QString::fromLatin1(text)); }

TEST(DnsAddressTool, AddressToTextAndQueryName) {
    EXPECT_EQ(DnsAddressTool::AddressToText(address("10.1.2.3")), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(DnsAddressTool::AddressToText(address("255.0.0.1")), QStringLiteral("255.0.0.1"));
    EXPECT_EQ(DnsAddressTool::AddressToText(address("0.0.0.0")), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(DnsAddressTool::AddressToText(DnsAddress()), QString());
    EXPECT_EQ(DnsAddressTool::AddressToText(address("2001:0db8:0:0:0:0:0:0001")),
              QStringLiteral("2001:db8::1"));
    EXPECT_EQ(DnsAddressTool::AddressToQueryName(address("10.1.2.3")),
              QStringLiteral("3.2.1.10.in-addr.arpa"));
    EXPECT_EQ(DnsAddressTool::AddressToQueryName(address("192.0.2.255")),
              QStringLiteral("255.2.0.192.in-addr.arpa"));
    EXPECT_EQ(DnsAddressTool::AddressToQueryName(address("2001:db8::567:89ab")),
              QStringLiteral("b.a.9.8.7.6.5.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa"));
}

TEST(DnsAddressTool, TextToAddressReadsBothFamilies) {
    struct Case {
        const char* text;
        const char* expected;  // nullptr: no address
    } cases[] = {
        {"10.1.2.3", "10.1.2.3"},
        {"010.1.2.3", "8.1.2.3"},  // octal part, as inet_addr reads it
        {"0x7f.1", "127.0.0.1"},
        {"1.2.3.4", "1.2.3.4"},
        {"255.255.255.255", nullptr},
        {"256.1.1.1", nullptr},
        {"a1.b2.c3.d4", nullptr},
        {"www.example.test", nullptr},
        {"", nullptr},
        {"1.2.3.\u00E94", nullptr},
        {"fd00::53", "fd00::53"},
        {"[fd00::53]", "fd00::53"},
        {"fe80::1%lo", "fe80::1%lo"},
        {"2001:db8::g", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DnsAddress got = DnsAddressTool::TextToAddress(QString::fromUtf8(c.text));
        if (c.expected) EXPECT_EQ(DnsAddressTool::AddressToText(got), QString::fromLatin1(c.expected));
        else EXPECT_TRUE(got.isNull());
    }
}

TEST(DnsAddressTool, ResolveServerAddressTakesNumbersDirectlyAndNamesThroughTheResolver) {
    TableNameResolver table;
    table.forward.insert(QStringLiteral("ns.example.test"), Ipv4Bytes{198, 18, 0, 53});
    DnsAddressTool tool(&table);
    EXPECT_EQ(tool.ResolveServerAddress(QStringLiteral("127.0.0.53")), address("127.0.0.53"));
    EXPECT_EQ(tool.ResolveServerAddress(QStringLiteral("fd00::53")), address("fd00::53"));
    EXPECT_TRUE(tool.ResolveServerAddress(QStringLiteral("255.255.255.255")).isNull());
    EXPECT_TRUE(table.forwardLookups().isEmpty());
    EXPECT_EQ(tool.ResolveServerAddress(QStringLiteral("ns.example.test")), address("198.18.0.53"));
    EXPECT_TRUE(tool.ResolveServerAddress(QStringLiteral("missing.example.test")).isNull());
    EXPECT_EQ(table.forwardLookups(), (QStringList{QStringLiteral("ns.example.test"),
                                                   QStringLiteral("missing.example.test")}));
    EXPECT_TRUE(tool.ResolveServerAddress(QString()).isNull());
    EXPECT_TRUE(DnsAddressTool().ResolveServerAddress(QStringLiteral("ns.example.test")).isNull());
}

}  // namespace
}  // namespace uvv
