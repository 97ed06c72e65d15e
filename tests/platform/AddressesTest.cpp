// Addresses as typed and as shown: IPv4 with inet_addr's rules, IPv6 literals bare, bracketed and
// with a zone, and RFC 5952 text.
#include "platform/Addresses.h"

#include "support/QtPrinters.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <gtest/gtest.h>

namespace uvv {
namespace {

TEST(Addresses, TypedTextIsReadAsIpv4OrIpv6AndShownCanonically) {
    const struct {
        const char* typed;
        const char* shown;  // nullptr: not an address
    } cases[] = {
        {"10.0.0.1", "10.0.0.1"},
        {"010.1.2.3", "8.1.2.3"},  // octal, as inet_addr reads it
        {"10.1", "10.0.0.1"},
        {"0x0a.0.0.1", "10.0.0.1"},
        {"255.255.255.255", nullptr},  // all ones is no address
        {"10.0.0.256", nullptr},
        {"host.example", nullptr},
        {"", nullptr},
        {"2001:db8::1", "2001:db8::1"},
        {"[2001:db8::1]", "2001:db8::1"},
        {" 2001:DB8:0:0:0:0:0:1 ", "2001:db8::1"},
        {"2001:db8:0:1:1:1:1:1", "2001:db8:0:1:1:1:1:1"},  // one zero group stays
        {"2001:0:0:1:0:0:0:1", "2001:0:0:1::1"},            // the longest run is shortened
        {"2001:db8:0:0:1:0:0:1", "2001:db8::1:0:0:1"},      // the first of two equal runs
        {"::", "::"},
        {"::ffff:192.0.2.1", "::ffff:192.0.2.1"},
        {"fe80::1%eth0", "fe80::1%eth0"},
        {"[fe80::1%3]", "fe80::1%3"},
        {"fe80::1%", nullptr},
        {"2001:db8::1::2", nullptr},
        {"[2001:db8::1", nullptr},
        {"2001:db8::g", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QHostAddress> read = ParseAddress(QString::fromLatin1(c.typed));
        if (c.shown == nullptr) {
            EXPECT_FALSE(read.has_value()) << c.typed;
            continue;
        }
        ASSERT_TRUE(read.has_value()) << c.typed;
        EXPECT_EQ(AddressText(*read), QString::fromLatin1(c.shown)) << c.typed;
    }
    EXPECT_EQ(AddressText(QHostAddress()), QString());
}

TEST(Addresses, ReverseNamesUnderInAddrAndIp6Arpa) {
    EXPECT_EQ(ReverseName(QHostAddress(QStringLiteral("10.1.2.3"))), QStringLiteral("3.2.1.10.in-addr.arpa"));
    EXPECT_EQ(ReverseName(QHostAddress(QStringLiteral("2001:db8::567:89ab"))),
              QStringLiteral("b.a.9.8.7.6.5.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa"));
    EXPECT_EQ(ReverseName(QHostAddress()), QString());
}

TEST(Addresses, SocketAddressesCarryFamilyPortAndZone) {
    sockaddr_storage storage{};
    EXPECT_EQ(SocketAddress(QHostAddress(QStringLiteral("192.0.2.1")), 43, storage), sizeof(sockaddr_in));
    EXPECT_EQ(storage.ss_family, AF_INET);
    EXPECT_EQ(ntohs(reinterpret_cast<sockaddr_in*>(&storage)->sin_port), 43);
    EXPECT_EQ(SocketAddress(*ParseAddress(QStringLiteral("fe80::1%7")), 79, storage), sizeof(sockaddr_in6));
    const auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    EXPECT_EQ(v6->sin6_family, AF_INET6);
    EXPECT_EQ(ntohs(v6->sin6_port), 79);
    EXPECT_EQ(v6->sin6_scope_id, 7u);
    EXPECT_EQ(SocketAddress(QHostAddress(), 1, storage), 0u);
}

}  // namespace
}  // namespace uvv
