#include "dns/core/DnsAddressTool.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace uvv {
namespace {

using test::networkAddress;
using test::TableNameResolver;

TEST(DnsAddressTool, AddressToTextAndQueryName) {
    EXPECT_EQ(DnsAddressTool::AddressToText(networkAddress(10, 1, 2, 3)), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(DnsAddressTool::AddressToText(networkAddress(255, 0, 0, 1)), QStringLiteral("255.0.0.1"));
    EXPECT_EQ(DnsAddressTool::AddressToText(0), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(DnsAddressTool::AddressToQueryName(networkAddress(10, 1, 2, 3)),
              QStringLiteral("3.2.1.10.in-addr.arpa"));
    EXPECT_EQ(DnsAddressTool::AddressToQueryName(networkAddress(192, 0, 2, 255)),
              QStringLiteral("255.2.0.192.in-addr.arpa"));
}

TEST(DnsAddressTool, TextToAddressHasInetAddrSemantics) {
    struct Case {
        const char* text;
        DnsAddress expected;
    } cases[] = {
        {"10.1.2.3", networkAddress(10, 1, 2, 3)},
        {"010.1.2.3", networkAddress(8, 1, 2, 3)},  // octal part, as inet_addr reads it
        {"0x7f.1", networkAddress(127, 0, 0, 1)},
        {"1.2.3.4", networkAddress(1, 2, 3, 4)},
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
    TableNameResolver table;
    table.forward.insert(QStringLiteral("ns.example.test"), Ipv4Bytes{198, 18, 0, 53});
    DnsAddressTool tool(&table);
    EXPECT_EQ(tool.ResolveServerAddress(QStringLiteral("127.0.0.53")), networkAddress(127, 0, 0, 53));
    EXPECT_EQ(tool.ResolveServerAddress(QStringLiteral("255.255.255.255")), 0u);
    EXPECT_TRUE(table.forwardLookups().isEmpty());
    EXPECT_EQ(tool.ResolveServerAddress(QStringLiteral("ns.example.test")), networkAddress(198, 18, 0, 53));
    EXPECT_EQ(tool.ResolveServerAddress(QStringLiteral("missing.example.test")), 0u);
    EXPECT_EQ(table.forwardLookups(), (QStringList{QStringLiteral("ns.example.test"),
                                                   QStringLiteral("missing.example.test")}));
    EXPECT_EQ(tool.ResolveServerAddress(QString()), 0u);
    EXPECT_EQ(DnsAddressTool().ResolveServerAddress(QStringLiteral("ns.example.test")), 0u);
}

}  // namespace
}  // namespace uvv
