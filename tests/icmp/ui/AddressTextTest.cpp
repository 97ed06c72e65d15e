#include "icmp/ui/AddressText.h"

#include <gtest/gtest.h>

namespace uvv {
namespace {

TEST(AddressTextTest, IsValidIPNeedsFourNumbersFrom0To255) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"10.0.0.5", true},       {"0.0.0.0", true},       {"255.255.255.255", true},
        {" 10 . 0 . 0 . 5 ", true}, {"+1.2.3.4", true},     {"10.0.0.256", false},
        {"10.0.0", false},        {"10.0.0.5.1", false},   {"10..0.5", false},
        {"10.0.0.", false},       {"", false},             {"a.b.c.d", false},
        {"10.0.0.-1", false},     {"10.0.0.5x", false},    {"10.0.0.99999999999999999999", false},
        {"1 0.0.0.5", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidIP(QString::fromLatin1(c.text)), c.valid) << c.text;
}

TEST(AddressTextTest, SplitsAtTheLastDelimiter) {
    const struct {
        const char* text;
        char delimiter;
        const char* before;
        const char* after;
    } cases[] = {
        {"10.0.0.5", '.', "10.0.0", "5"},
        {"10.0.0.", '.', "10.0.0", ""},
        {".5", '.', "", "5"},
        {"no delimiter", '.', "", ""},
        {"", '.', "", ""},
        {"a@b@c", '@', "a@b", "c"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(TextBeforeLast(text, QChar::fromLatin1(c.delimiter)), QString::fromLatin1(c.before))
            << c.text;
        EXPECT_EQ(TextAfterLast(text, QChar::fromLatin1(c.delimiter)), QString::fromLatin1(c.after))
            << c.text;
    }
}

TEST(AddressTextTest, Ipv6GroupsAsTheSweepShowsThem) {
    const struct {
        const char* text;
        bool ipv6;
        const char* leading;  // empty: not an IPv6 address
        const char* last;
    } cases[] = {
        {"2001:db8:3::1", true, "2001:db8:3:0:0:0:0:", "1"},
        {" [2001:0DB8:0003:0000:0000:0000:0000:00FF] ", true, "2001:db8:3:0:0:0:0:", "ff"},
        {"fe80::1:abcd%eth0", true, "fe80:0:0:0:0:0:1:", "abcd"},
        {"::", true, "0:0:0:0:0:0:0:", "0"},
        {"::ffff:10.0.0.1", true, "0:0:0:0:0:ffff:a00:", "1"},
        {"2001:db8::1::2", true, "", ""},
        {"[2001:db8::1", true, "", ""},
        {"10.0.0.1", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(IsIpv6Text(text), c.ipv6) << c.text;
        const std::optional<QHostAddress> address = Ipv6FromText(text);
        ASSERT_EQ(address.has_value(), *c.leading != 0) << c.text;
        if (!address) continue;
        EXPECT_EQ(Ipv6LeadingGroups(*address), QString::fromLatin1(c.leading)) << c.text;
        EXPECT_EQ(Ipv6LastGroup(*address), QString::fromLatin1(c.last)) << c.text;
    }
}

TEST(AddressTextTest, ReadsALastGroupAndPutsItIntoTheAddress) {
    const struct {
        const char* text;
        int group;  // -1: not a group
    } cases[] = {
        {"0", 0},    {"ffff", 0xffff}, {" A0b ", 0xa0b}, {"0001", 1},  {"10000", -1},
        {"", -1},    {"  ", -1},       {"-1", -1},       {"0x1", -1},  {"g", -1},
        {"1 2", -1},
    };
    for (const auto& c : cases) {
        const std::optional<int> group = ParseHexGroup(QString::fromLatin1(c.text));
        EXPECT_EQ(group.value_or(-1), c.group) << c.text;
    }
    QHostAddress scoped(QStringLiteral("fe80::1"));
    scoped.setScopeId(QStringLiteral("eth0"));
    const QHostAddress changed = WithLastGroup(scoped, 0xbeef);
    EXPECT_EQ(changed, QHostAddress(QStringLiteral("fe80::beef%eth0")));
    EXPECT_EQ(changed.scopeId(), QStringLiteral("eth0"));
    EXPECT_EQ(WithLastGroup(QHostAddress(QStringLiteral("2001:db8::ffff")), 0),
              QHostAddress(QStringLiteral("2001:db8::")));
}

}  // namespace
}  // namespace uvv
