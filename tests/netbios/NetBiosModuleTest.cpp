#include "netbios/NodeStatusBytes.h"
#include "netbios/core/NetBiosModule.h"

#include <gtest/gtest.h>

namespace uvv {
namespace {

using test::NodeStatusReply;
using test::ReplyName;

const QString kHead = QStringLiteral(
    "         NetBIOS Machine Name Table\r\n\r\n Name                 Type        Status\r\n"
    "---------------------------------------------\r\n");

QString table(const QByteArray& datagram) {
    const std::optional<QString> text = NameTableText(datagram);
    return text ? *text : QStringLiteral("<none>");
}

TEST(NodeStatusRequest, IsTheFiftyBytesOfTheWildcardQuery) {
    const QByteArray expected = QByteArray::fromHex("3039" "0010" "0001" "0000" "0000" "0000" "20") +
                                "CKAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA" + QByteArray::fromHex("00" "0021" "0001");
    EXPECT_EQ(NodeStatusRequest().size(), 50);
    EXPECT_EQ(NodeStatusRequest(), expected);
}

TEST(NameTableText, ShowsTheTableOfTheReply) {
    struct Case {
        const char* what;
        QByteArray datagram;
        QString expected;
    };
    const Case cases[] = {
        {"no names", NodeStatusReply({}),
         kHead + QStringLiteral("\r\nMAC Address = 00-0A-0F-10-FF-01\r\n\r\n")},
        {"a unique and a group name, registered",
         NodeStatusReply({{"WS1", 0x00, 0x0400}, {"WORKGROUP", 0x00, 0x8400}},
                         {0x52, 0x54, 0x00, 0xAB, 0xCD, 0xEF}),
         kHead + QStringLiteral("WS1            <00>  UNIQUE      Registered\r\n"
                                "WORKGROUP      <00>  GROUP       Registered\r\n"
                                "\r\nMAC Address = 52-54-00-AB-CD-EF\r\n\r\n")},
        {"suffix 0x0F and 0x1E", NodeStatusReply({{"A", 0x0F, 0x0400}, {"B", 0x1E, 0x8400}}),
         kHead + QStringLiteral("A              <0F>  UNIQUE      Registered\r\n"
                                "B              <1E>  GROUP       Registered\r\n"
                                "\r\nMAC Address = 00-0A-0F-10-FF-01\r\n\r\n")},
        {"every state flag, in order",
         NodeStatusReply({{"ALL", 0x20, 0xFEFF}, {"NONE", 0x03, 0x0000}, {"PERM", 0x00, 0x0200},
                          {"GONE", 0x00, 0x9000}, {"CLASH", 0x00, 0x0C00}}),
         kHead + QStringLiteral("ALL            <20>  GROUP       DeRegisteringName ConflictRegisteredPermanent Name\r\n"
                                "NONE           <03>  UNIQUE      \r\n"
                                "PERM           <00>  UNIQUE      Permanent Name\r\n"
                                "GONE           <00>  GROUP       DeRegistering\r\n"
                                "CLASH          <00>  UNIQUE      Name ConflictRegistered\r\n"
                                "\r\nMAC Address = 00-0A-0F-10-FF-01\r\n\r\n")},
        {"node type bits and the low flag byte change nothing",
         NodeStatusReply({{"M", 0x00, 0x6401}}),
         kHead + QStringLiteral("M              <00>  UNIQUE      Registered\r\n"
                                "\r\nMAC Address = 00-0A-0F-10-FF-01\r\n\r\n")},
        {"bytes below 32 as dots",
         NodeStatusReply({{QByteArray("A\0B\x01\x1F C\x7F", 8), 0x00, 0x0400}}),
         kHead + QStringLiteral("A.B.. C\x7F       <00>  UNIQUE      Registered\r\n"
                                "\r\nMAC Address = 00-0A-0F-10-FF-01\r\n\r\n")},
        {"bytes above 127 as Latin-1", NodeStatusReply({{"CAF\xC9", 0x00, 0x0400}}),
         kHead + QString::fromUtf8("CAFÉ           <00>  UNIQUE      Registered\r\n"
                                   "\r\nMAC Address = 00-0A-0F-10-FF-01\r\n\r\n")},
    };
    for (const Case& c : cases) EXPECT_EQ(table(c.datagram), c.expected) << c.what;
}

TEST(NameTableText, ReadsTheReplyWhateverItsHeaderSays) {
    // The header, answer name, type and class are skipped, as is anything after the MAC bytes
    // within the data.
    QByteArray reply = NodeStatusReply({{"WS1", 0x00, 0x0400}});
    reply[2] = char(0xFF);
    reply[3] = char(0xFF);
    reply[20] = 'Z';
    EXPECT_EQ(table(reply), kHead + QStringLiteral("WS1            <00>  UNIQUE      Registered\r\n"
                                                   "\r\nMAC Address = 00-0A-0F-10-FF-01\r\n\r\n"));
    EXPECT_EQ(table(reply + QByteArray(20, 'x')), table(reply));
}

TEST(DecodeNodeStatus, RefusesRepliesShortOfTheirOwnLayout) {
    const QByteArray good = NodeStatusReply({{"WS1", 0x00, 0x0400}, {"WORKGROUP", 0x00, 0x8400}});
    ASSERT_TRUE(DecodeNodeStatus(good));
    // Cut at every byte: the header, the count, an entry, the MAC or the rest of the data.
    for (qsizetype cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(DecodeNodeStatus(good.left(cut))) << cut;

    auto withDataLength = [](QByteArray bytes, int length) {
        bytes[54] = char(length >> 8);
        bytes[55] = char(length & 0xFF);
        return bytes;
    };
    auto withCount = [](QByteArray bytes, int count) {
        bytes[56] = char(count);
        return bytes;
    };
    struct Case {
        const char* what;
        QByteArray datagram;
        bool decodes;
    };
    const Case cases[] = {
        {"255 names in 60 bytes", withCount(withDataLength(QByteArray(60, '\0'), 4), 255), false},
        {"255 names, data length 65535, in 60 bytes", withCount(withDataLength(QByteArray(60, '\0'), 65535), 255), false},
        {"a data length past the datagram", withDataLength(good, good.size() - 56 + 1), false},
        {"a data length of 65535", withDataLength(good, 65535), false},
        {"a count past the data", withCount(good, 5), false},
        {"a count that fits the datagram but not the data", withDataLength(withCount(good, 3), 1 + 36 + 6), false},
        {"the data holding the names and exactly the MAC bytes", withDataLength(good, 1 + 36 + 6), true},
        {"the data one byte short of the MAC bytes", withDataLength(good, 1 + 36 + 5), false},
        {"no names and the MAC bytes alone", withDataLength(QByteArray(57 + 6, '\0'), 7), true},
        {"no names and five MAC bytes", withDataLength(QByteArray(57 + 5, '\0'), 6), false},
        {"a data length of zero", withDataLength(good, 0), false},
        {"fewer names than the data could hold", withCount(good, 1), true},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeNodeStatus(c.datagram).has_value(), c.decodes) << c.what;

    const std::optional<NodeStatus> one = DecodeNodeStatus(withCount(good, 1));
    ASSERT_TRUE(one);
    ASSERT_EQ(one->names.size(), 1u);
    // With one name the MAC bytes are read where the second name starts.
    EXPECT_EQ(one->mac[0], std::uint8_t('W'));
}

TEST(IsNodeStatusReply, AcceptsOnlyTheQueriedHostsNameServiceWithTheRequestsIdentifier) {
    const QHostAddress queried(QStringLiteral("198.18.7.2"));
    const QByteArray reply = NodeStatusReply({});
    struct Case {
        const char* what;
        QHostAddress queried;
        QHostAddress sender;
        quint16 port;
        QByteArray datagram;
        bool accepted;
    };
    const Case cases[] = {
        {"the queried host", queried, queried, 137, reply, true},
        {"the queried host as an IPv4-mapped address", queried, QHostAddress(QStringLiteral("::ffff:198.18.7.2")), 137, reply, true},
        {"another host", queried, QHostAddress(QStringLiteral("198.18.7.3")), 137, reply, false},
        {"another port", queried, queried, 138, reply, false},
        {"a high port", queried, queried, 40137, reply, false},
        {"another identifier", queried, queried, 137, NodeStatusReply({}, {}, 0x3038), false},
        {"a swapped identifier", queried, queried, 137, NodeStatusReply({}, {}, 0x3930), false},
        {"one byte", queried, queried, 137, QByteArray("\x30", 1), false},
        {"nothing", queried, queried, 137, QByteArray(), false},
        {"the identifier alone", queried, queried, 137, QByteArray("\x30\x39", 2), true},
        {"no query sent yet", QHostAddress(), queried, 137, reply, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNodeStatusReply(c.queried, c.sender, c.port, c.datagram), c.accepted) << c.what;
}

}  // namespace
}  // namespace uvv
