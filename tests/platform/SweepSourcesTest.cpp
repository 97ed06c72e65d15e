// The sources a parallel IP scan reads besides the network: the static host table, the IEEE
// registry of MAC address blocks, and the kernel's neighbour table as netlink delivers it.
#include "platform/HostsFile.h"
#include "platform/NeighbourTable.h"
#include "platform/OuiRegistry.h"

#include <QFile>
#include <QTemporaryDir>

#include <linux/neighbour.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace uvv {
namespace {

TEST(HostsTableTest, NamesEachAddressByTheFirstNameOfItsFirstLine) {
    const QByteArray text =
        "# static names\n"
        "127.0.0.1\tlocalhost\n"
        "198.18.5.1   first.test  alias.test # trailing comment\r\n"
        "198.18.5.1   second.test\n"
        "198.18.5.2\n"
        "198.18.5.3#commented.test\n"
        "10.1 short.test\n"
        "198.18.5.300 broken.test\n"
        "fd00::5 six.test\n"
        "  fd00:0:0:0:0:0:0:6   \t six-long.test\n"
        "::1 ip6-localhost ip6-loopback\n"
        "198.18.5.9 \xC3\xA9t\xC3\xA9.test";  // last line without an end, UTF-8 name
    const HostsTable table = HostsTable::parse(text);
    const struct {
        const char* address;
        const char* name;  // nullptr: not listed
    } cases[] = {
        {"127.0.0.1", "localhost"},   {"198.18.5.1", "first.test"}, {"198.18.5.2", nullptr},
        {"198.18.5.3", nullptr},      {"10.0.0.1", nullptr},        {"fd00::5", "six.test"},
        {"fd00::6", "six-long.test"}, {"::1", "ip6-localhost"},     {"198.18.5.9", "\xC3\xA9t\xC3\xA9.test"},
        {"fe80::5", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QString> name = table.nameOf(QHostAddress(QString::fromLatin1(c.address)));
        if (c.name == nullptr) {
            EXPECT_FALSE(name) << c.address;
        } else {
            ASSERT_TRUE(name) << c.address;
            EXPECT_EQ(*name, QString::fromUtf8(c.name)) << c.address;
        }
    }
    EXPECT_EQ(table.size(), 6);
    // The zone of a scoped address does not matter.
    QHostAddress scoped(QStringLiteral("fd00::5"));
    scoped.setScopeId(QStringLiteral("eth0"));
    EXPECT_EQ(table.nameOf(scoped), QStringLiteral("six.test"));
}

TEST(HostsTableTest, ReadsABoundedPartOfTheFileAndNothingWhenItIsMissing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(HostsTable::read(dir.filePath(QStringLiteral("missing"))).size(), 0);

    QFile file(dir.filePath(QStringLiteral("hosts")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("198.18.6.1 near.test\n");
    // A line past the read limit is never seen.
    file.write(QByteArray(HostsTable::kMaxBytes, ' '));
    file.write("\n198.18.6.2 far.test\n");
    file.close();
    const HostsTable table = HostsTable::read(file.fileName());
    EXPECT_EQ(table.nameOf(QHostAddress(QStringLiteral("198.18.6.1"))), QStringLiteral("near.test"));
    EXPECT_FALSE(table.nameOf(QHostAddress(QStringLiteral("198.18.6.2"))));
}

QByteArray mac(std::initializer_list<int> bytes) {
    QByteArray out;
    for (int b : bytes) out.append(static_cast<char>(b));
    return out;
}

TEST(OuiRegistryTest, LoadsTheRegistryCsvFilesAndFindsTheLongestPrefix) {
    const std::shared_ptr<const OuiRegistry> registry =
        OuiRegistry::shared(QStringLiteral(UVV_IEEE_FIXTURE));
    // oui.csv: 3 good lines of 6; mam.csv: 2; oui36.csv: 1; iab.csv: 1.
    EXPECT_EQ(registry->size(), 7);
    const struct {
        QByteArray mac;
        const char* vendor;
    } cases[] = {
        {mac({0xAA, 0xBB, 0xCC, 0x00, 0x00, 0x01}), "Large Block Maker"},
        {mac({0xAA, 0xBB, 0xCC, 0xD0, 0x00, 0x01}), "Medium Block Maker"},
        {mac({0xAA, 0xBB, 0xCC, 0xDF, 0xFF, 0xFF}), "Medium Block Maker"},
        {mac({0xAA, 0xBB, 0xCC, 0xDD, 0xE0, 0x01}), "Small Block Maker"},
        {mac({0xAA, 0xBB, 0xCC, 0xDD, 0xEF, 0xFF}), "Small Block Maker"},
        {mac({0xAA, 0xBB, 0xCC, 0xDD, 0xF0, 0x00}), "Medium Block Maker"},
        {mac({0x00, 0x00, 0x0C, 0x12, 0x34, 0x56}), "Cisco Systems, Inc"},
        {mac({0x0A, 0x0B, 0x0C, 0x00, 0x00, 0x00}), "The \"Quoted\" Maker"},
        {mac({0x20, 0x85, 0x93, 0xB1, 0x23, 0x45}), "IOG Products LLC"},
        {mac({0x00, 0x50, 0xC2, 0x7D, 0x50, 0x00}), "Old Individual Block"},
        {mac({0x00, 0x50, 0xC2, 0x7D, 0x60, 0x00}), ""},
        {mac({0xDD, 0xEE, 0xFF, 0x00, 0x00, 0x00}), ""},
        {mac({0x01, 0x23, 0x45, 0x00, 0x00, 0x00}), ""},
        {mac({0xAA, 0xBB, 0xCC, 0x00, 0x00}), ""},  // not six bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(registry->vendorOf(c.mac), QString::fromUtf8(c.vendor)) << c.mac.toHex().constData();
    // Loaded once: the same registry for every later call.
    EXPECT_EQ(OuiRegistry::shared(QStringLiteral(UVV_IEEE_FIXTURE)).get(), registry.get());
    EXPECT_EQ(OuiRegistry::shared(QStringLiteral("/nonexistent/ieee-data"))->size(), 0);
}

TEST(OuiRegistryTest, SkipsWhatIsNotAnAssignment) {
    const struct {
        const char* text;
        int added;
    } cases[] = {
        {"", 0},
        {"Registry,Assignment,Organization Name,Organization Address\n", 0},
        {"header\nMA-L,AABBCC\n", 0},                      // no name field
        {"header\nMA-L,AABBCC,\n", 1},                     // an empty name is still a block
        {"header\nMA-L,AABBCCD,Seven Digits,\n", 0},
        {"header\n\"MA-L\",\"aabbcc\",\"Lower Case\",x\n", 1},
        {"header\nMA-L,AABBCC,\"Never closed\n", 1},
        {"header\nMA-S,AABBCCDD,Eight Digits,\n", 0},
        {"header\n\n\nMA-M, AABBCCD ,Blanks Around,\n", 1},
    };
    for (const auto& c : cases) {
        OuiRegistry registry;
        EXPECT_EQ(registry.addCsv(QByteArray(c.text)), c.added) << c.text;
    }
}

// Netlink messages as the kernel writes a neighbour dump.
class NeighbourDump {
public:
    // One RTM_NEWNEIGH message; an empty `address` or `lladdr` leaves that attribute out.
    NeighbourDump& entry(int family, std::uint16_t state, QByteArray address, QByteArray lladdr,
                         std::uint16_t type = RTM_NEWNEIGH) {
        QByteArray body(NLMSG_ALIGN(sizeof(ndmsg)), '\0');
        ndmsg header{};
        header.ndm_family = static_cast<std::uint8_t>(family);
        header.ndm_state = state;
        header.ndm_ifindex = 2;
        std::memcpy(body.data(), &header, sizeof header);
        if (!address.isEmpty()) attribute(body, NDA_DST, address);
        if (!lladdr.isEmpty()) attribute(body, NDA_LLADDR, lladdr);
        message(type, body);
        return *this;
    }
    NeighbourDump& done() {
        message(NLMSG_DONE, QByteArray(4, '\0'));
        return *this;
    }
    NeighbourDump& raw(const QByteArray& bytes) {
        bytes_ += bytes;
        return *this;
    }
    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(bytes_.constData()),
                static_cast<std::size_t>(bytes_.size())};
    }

private:
    static void attribute(QByteArray& body, std::uint16_t type, const QByteArray& value) {
        rtattr a{};
        a.rta_len = static_cast<std::uint16_t>(RTA_LENGTH(value.size()));
        a.rta_type = type;
        QByteArray bytes(RTA_SPACE(value.size()), '\0');
        std::memcpy(bytes.data(), &a, sizeof a);
        std::memcpy(bytes.data() + RTA_LENGTH(0), value.constData(), static_cast<size_t>(value.size()));
        body += bytes;
    }
    void message(std::uint16_t type, const QByteArray& body) {
        nlmsghdr h{};
        h.nlmsg_len = static_cast<std::uint32_t>(NLMSG_LENGTH(body.size()));
        h.nlmsg_type = type;
        h.nlmsg_flags = NLM_F_MULTI;
        QByteArray bytes(NLMSG_SPACE(body.size()), '\0');
        std::memcpy(bytes.data(), &h, sizeof h);
        std::memcpy(bytes.data() + NLMSG_HDRLEN, body.constData(), static_cast<size_t>(body.size()));
        bytes_ += bytes;
    }
    QByteArray bytes_;
};

QByteArray v4(int a, int b, int c, int d) { return mac({a, b, c, d}); }

TEST(NeighbourTableTest, KeepsKnownEntriesOfBothFamilies) {
    const QByteArray v6 = QByteArray::fromHex("fd000000000000000000000000000005");
    const QByteArray lladdr = mac({0x00, 0x00, 0x0C, 0x12, 0x34, 0x56});
    NeighbourDump dump;
    dump.entry(AF_INET, NUD_REACHABLE, v4(198, 18, 7, 2), lladdr)
        .entry(AF_INET, NUD_STALE, v4(198, 18, 7, 3), mac({2, 0, 0, 0, 0, 3}))
        .entry(AF_INET, NUD_INCOMPLETE, v4(198, 18, 7, 4), QByteArray())
        .entry(AF_INET, NUD_FAILED, v4(198, 18, 7, 5), lladdr)
        .entry(AF_INET, NUD_PERMANENT, v4(198, 18, 7, 6), mac({2, 0, 0, 0, 0, 6}))
        .entry(AF_INET, NUD_NONE, v4(198, 18, 7, 7), lladdr)
        .entry(AF_INET, NUD_REACHABLE, QByteArray(), lladdr)       // no address
        .entry(AF_INET, NUD_REACHABLE, v4(198, 18, 7, 8), QByteArray())  // no link address
        .entry(AF_INET, NUD_REACHABLE, mac({198, 18, 7}), lladdr)  // address cut short
        .entry(AF_INET6, NUD_DELAY, v6, mac({2, 0, 0, 0, 0, 0x66}))
        .entry(AF_BRIDGE, NUD_REACHABLE, v4(198, 18, 7, 9), lladdr)
        .entry(AF_INET, NUD_REACHABLE, v4(198, 18, 7, 10), lladdr, RTM_NEWROUTE)
        .done()
        .entry(AF_INET, NUD_REACHABLE, v4(198, 18, 7, 11), lladdr);  // after the end
    const NeighbourMessages decoded = DecodeNeighbourMessages(dump.bytes());
    EXPECT_TRUE(decoded.done);
    EXPECT_FALSE(decoded.damaged);
    QStringList seen;
    for (const Neighbour& n : decoded.neighbours)
        seen << n.address.toString() + u'=' + QString::fromLatin1(n.hardwareAddress.toHex(':'));
    EXPECT_EQ(seen, QStringList({"198.18.7.2=00:00:0c:12:34:56", "198.18.7.3=02:00:00:00:00:03",
                                 "198.18.7.6=02:00:00:00:00:06", "fd00::5=02:00:00:00:00:66"}));
}

TEST(NeighbourTableTest, StopsAtAMessageThatDoesNotFit) {
    const QByteArray lladdr = mac({2, 0, 0, 0, 0, 1});
    const struct {
        const char* name;
        QByteArray tail;
    } cases[] = {
        {"length past the end", QByteArray::fromHex("ff000000") + QByteArray(12, '\0')},
        {"length below the header", QByteArray::fromHex("04000000") + QByteArray(12, '\0')},
    };
    for (const auto& c : cases) {
        NeighbourDump dump;
        dump.entry(AF_INET, NUD_REACHABLE, v4(198, 18, 7, 2), lladdr).raw(c.tail);
        const NeighbourMessages decoded = DecodeNeighbourMessages(dump.bytes());
        EXPECT_TRUE(decoded.damaged) << c.name;
        EXPECT_FALSE(decoded.done) << c.name;
        EXPECT_EQ(decoded.neighbours.size(), 1u) << c.name;
    }
    // An attribute longer than its message is not read.
    NeighbourDump dump;
    dump.entry(AF_INET, NUD_REACHABLE, v4(198, 18, 7, 2), lladdr);
    QByteArray bytes(reinterpret_cast<const char*>(dump.bytes().data()),
                     static_cast<qsizetype>(dump.bytes().size()));
    bytes[NLMSG_HDRLEN + NLMSG_ALIGN(sizeof(ndmsg))] = char(0x7F);  // NDA_DST's length
    const NeighbourMessages decoded = DecodeNeighbourMessages(
        {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
    EXPECT_TRUE(decoded.neighbours.empty());
    EXPECT_TRUE(DecodeNeighbourMessages({}).neighbours.empty());
}

}  // namespace
}  // namespace uvv
