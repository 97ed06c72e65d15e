#include "netbios/core/MACAddress.h"
#include "support/FixedSystemFacts.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace uvv {
namespace {

NetworkInterface link(unsigned index, const char* name, QByteArray hardware, bool loopback = false) {
    NetworkInterface i;
    i.index = index;
    i.name = QString::fromLatin1(name);
    i.hardwareAddress = std::move(hardware);
    i.loopback = loopback;
    return i;
}

TEST(MacAddressText, WritesTwoUpperCaseDigitsPerByteJoinedByDashes) {
    EXPECT_EQ(MacAddressText(QByteArray::fromHex("000a0f10ff01")), QStringLiteral("00-0A-0F-10-FF-01"));
    EXPECT_EQ(MacAddressText(QByteArray::fromHex("000000000000")), QStringLiteral("00-00-00-00-00-00"));
    EXPECT_EQ(MacAddressText(QByteArray::fromHex("0102030405060708")), QStringLiteral("01-02-03-04-05-06"));
    EXPECT_EQ(MacAddressText(QByteArray()), QString());
}

TEST(GetAdapterMacList, ListsTheAdaptersInIndexOrderEachFollowedByABar) {
    struct Case {
        const char* what;
        InterfaceList list;
        QString expected;
    };
    const QByteArray mac1 = QByteArray::fromHex("000a0f102030");
    const QByteArray mac2 = QByteArray::fromHex("02004c4f4f50");
    const Case cases[] = {
        {"two adapters",
         {{link(1, "lo", QByteArray(6, '\0'), true), link(2, "eth0", mac1), link(3, "eth1", mac2)}, 0},
         QStringLiteral("00-0A-0F-10-20-30|02-00-4C-4F-4F-50|")},
        {"one adapter", {{link(2, "eth0", mac1)}, 0}, QStringLiteral("00-0A-0F-10-20-30|")},
        {"no adapters", {{link(1, "lo", QByteArray(6, '\0'), true)}, 0}, QString()},
        {"a tunnel without a hardware address and an InfiniBand link",
         {{link(4, "tun0", QByteArray()), link(5, "ib0", QByteArray(20, '\x11')), link(6, "eth2", mac2)}, 0},
         QStringLiteral("02-00-4C-4F-4F-50|")},
        {"the interfaces cannot be listed", {{link(2, "eth0", mac1)}, EMFILE}, QString()},
    };
    for (const Case& c : cases) {
        test::FixedSystemFacts facts;
        facts.interfaces = c.list;
        EXPECT_EQ(GetAdapterMacList(facts), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace uvv
