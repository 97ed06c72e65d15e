#include "dns/core/DnsAddressTool.h"
#include "dns/core/DnsErrors.h"
#include "dns/core/DnsWire.h"
#include "DnsMessageBytes.h"

#include <gtest/gtest.h>

namespace uvv {
namespace {

using namespace test;

QByteArray encode(const QString& name, int type = 1, int cls = 1, std::uint16_t id = 0x1234) {
    QByteArray wire;
    EXPECT_EQ(EncodeDnsQuery(name, type, cls, id, &wire), 0) << name.toStdString();
    return wire;
}

TEST(EncodeDnsQuery, WritesOneQuestionWithRecursionDesired) {
    EXPECT_EQ(encode(QStringLiteral("www.example.test"), 15, 1, 0xBEEF),
              header(0xBEEF, 0x0100, 1, 0, 0, 0) + question("www.example.test", 15, 1));
    EXPECT_EQ(encode(QStringLiteral("www.example.test."), 16, 3),
              header(0x1234, 0x0100, 1, 0, 0, 0) + question("www.example.test", 16, 3));
    EXPECT_EQ(encode(QStringLiteral("."), 2), header(0x1234, 0x0100, 1, 0, 0, 0) + question("", 2));
}

TEST(EncodeDnsQuery, NameForms) {
    const QString label63(63, QLatin1Char('a'));
    const QString label61(61, QLatin1Char('b'));
    struct Case {
        QString name;
        QByteArray wireName;  // empty: the name cannot be encoded
    } cases[] = {
        {QStringLiteral("a b.test"), QByteArray("\x03" "a b\x04test\x00", 10)},
        {QStringLiteral("b\u00FCcher.test"), wireName("xn--bcher-kva.test")},
        {QStringLiteral("a\\.b.test"), QByteArray("\x03" "a.b\x04test\x00", 10)},
        {label63 + QStringLiteral(".test"), wireName((label63 + QStringLiteral(".test")).toLatin1())},
        // 255 octets on the wire: the longest name there is.
        {QStringList{label63, label63, label63, label61}.join(QLatin1Char('.')),
         wireName(QStringList{label63, label63, label63, label61}.join(QLatin1Char('.')).toLatin1())},
        {label63 + QStringLiteral("a.test"), {}},
        {QStringList{label63, label63, label63, label63}.join(QLatin1Char('.')), {}},
        {QStringLiteral("a..test"), {}},
        {QStringLiteral(".test"), {}},
        {QString(), {}},
        {QString::fromLatin1("a\0b.test", 8), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QByteArray wire;
        const std::int32_t error = EncodeDnsQuery(c.name, 1, 1, 7, &wire);
        if (c.wireName.isEmpty()) {
            EXPECT_EQ(error, DnsError::InvalidArgument);
            EXPECT_TRUE(wire.isEmpty());
        } else {
            EXPECT_EQ(error, 0);
            EXPECT_EQ(wire.mid(12), c.wireName + u16(1) + u16(1));
        }
    }
}

TEST(EncodeDnsQuery, RejectsCodesOutsideSixteenBits) {
    QByteArray wire;
    for (auto [type, cls] : {std::pair{-1, 1}, {65536, 1}, {1, -1}, {1, 65536}})
        EXPECT_EQ(EncodeDnsQuery(QStringLiteral("a.test"), type, cls, 1, &wire), DnsError::InvalidArgument);
    EXPECT_EQ(EncodeDnsQuery(QStringLiteral("a.test"), 65535, 65535, 1, &wire), 0);
}

const QByteArray kQuery = header(0x1234, 0x0100, 1, 0, 0, 0) + question("www.example.test", 1);

QByteArray reply(unsigned flags, const QByteArray& answers, unsigned count, unsigned id = 0x1234) {
    return header(id, flags, 1, count, 0, 0) + question("www.example.test", 1) + answers;
}

const QByteArray kAnswerA = resourceRecord(pointerTo(12), 1, 1, 300, QByteArray("\xC0\x00\x02\x01", 4));

TEST(MatchDnsReply, Cases) {
    struct Case {
        const char* what;
        QByteArray reply;
        ReplyMatch expected;
    } cases[] = {
        {"answer", reply(kReplyFlags, kAnswerA, 1), ReplyMatch::Answer},
        {"truncated", reply(kReplyFlags | 0x0200, {}, 0), ReplyMatch::Truncated},
        {"other id", reply(kReplyFlags, kAnswerA, 1, 0x4321), ReplyMatch::Foreign},
        {"not a response", reply(0x0100, kAnswerA, 1), ReplyMatch::Foreign},
        {"other question",
         header(0x1234, kReplyFlags, 1, 0, 0, 0) + question("ftp.example.test", 1), ReplyMatch::Foreign},
        {"other type", header(0x1234, kReplyFlags, 1, 0, 0, 0) + question("www.example.test", 28),
         ReplyMatch::Foreign},
        {"name in other case",
         header(0x1234, kReplyFlags, 1, 0, 0, 0) + question("WWW.Example.TEST", 1), ReplyMatch::Answer},
        {"error without question", header(0x1234, kReplyFlags | 2, 0, 0, 0, 0), ReplyMatch::Answer},
        {"our id, cut short", QByteArray("\x12\x34\x81", 3), ReplyMatch::Malformed},
        {"our id, answer missing", reply(kReplyFlags, {}, 1), ReplyMatch::Malformed},
        {"one byte", QByteArray("\x12", 1), ReplyMatch::Foreign},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MatchDnsReply(kQuery, c.reply), c.expected);
    }
}

TEST(DecodeDnsReply, TtlsWithTheTopBitSetReadAsZero) {
    const struct {
        std::uint32_t wire;
        std::int32_t read;
    } cases[] = {{0, 0}, {1, 1}, {0x7FFFFFFFu, 2147483647}, {0x80000000u, 0}, {0xFFFFFFFFu, 0}};
    for (const auto& c : cases) {
        const QByteArray record = resourceRecord(wireName("www.example.test"), 1, 1, c.wire,
                                                 QByteArray("\xC0\x00\x02\x01", 4));
        const QByteArray message = header(0x1234, kReplyFlags, 1, 1, 0, 0) +
                                   question("www.example.test", 1) + record;
        DnsResponse response;
        ASSERT_EQ(DecodeDnsReply(message, &response), 0) << c.wire;
        ASSERT_EQ(response.Answers.Count(), 1);
        EXPECT_EQ(response.Answers.Item(1)->TTL, c.read) << c.wire;
    }
}

TEST(DecodeDnsReply, ReadsEverySectionInOrder) {
    const QByteArray mx = resourceRecord(wireName("example.test"), 15, 1, 0xFFFFFF9C,
                                         u16(10) + wireName("mail.example.test"));
    const QByteArray ns = resourceRecord(wireName("example.test"), 2, 1, 3600, pointerTo(12 + 4));
    const QByteArray txt = resourceRecord(pointerTo(12), 16, 3, 0, QByteArray("\x02hi\x03you\x00", 7));
    const QByteArray loc = resourceRecord(pointerTo(12), 29, 1, 60,
                                          QByteArray("\x00\x12\x16\x13", 4) + u32(0x8917A6E8u) +
                                              u32(0x70F3C1B0u) + u32(10000000));
    const QByteArray hinfo = resourceRecord(pointerTo(12), 13, 1, 60, QByteArray("\x02PC\x05Linux", 9));
    const QByteArray message = header(0x1234, kReplyFlags | 3, 1, 2, 1, 3) +
                               question("www.example.test", 1) + kAnswerA + mx + ns + txt + loc + hinfo;
    DnsResponse response;
    ASSERT_EQ(DecodeDnsReply(message, &response), 0);
    EXPECT_EQ(response.Rcode, 3);
    ASSERT_EQ(response.Answers.Count(), 2);
    ASSERT_EQ(response.Authority.Count(), 1);
    ASSERT_EQ(response.Additional.Count(), 3);
    EXPECT_EQ(response.Answers.Item(0), nullptr);
    EXPECT_EQ(response.Answers.Item(3), nullptr);

    const DnsRecord& a = *response.Answers.Item(1);
    EXPECT_EQ(a.Name, QStringLiteral("www.example.test"));
    EXPECT_EQ(a.Type, 1);
    EXPECT_EQ(a.TTL, 300);
    EXPECT_EQ(DnsAddressTool::AddressToText(a.addr), QStringLiteral("192.0.2.1"));
    EXPECT_EQ(a.Data, QByteArray("\xC0\x00\x02\x01", 4));

    const DnsRecord& m = *response.Answers.Item(2);
    // A TTL with its top bit set reads as 0, never as a negative number.
    EXPECT_EQ(m.TTL, 0);
    EXPECT_EQ(m.Preference, 10);
    EXPECT_EQ(m.Exchange, QStringLiteral("mail.example.test"));
    EXPECT_EQ(m.Data, u16(10) + wireName("mail.example.test"));

    // A compressed name in the data is given expanded, in the name and in the raw bytes.
    const DnsRecord& n = *response.Authority.Item(1);
    EXPECT_EQ(n.server, QStringLiteral("example.test"));
    EXPECT_EQ(n.Data, wireName("example.test"));

    const DnsRecord& t = *response.Additional.Item(1);
    EXPECT_EQ(t.Class, 3);
    EXPECT_EQ(t.String, QStringLiteral("hiyou"));
    EXPECT_EQ(t.Data, QByteArray("\x02hi\x03you\x00", 7));

    const DnsRecord& l = *response.Additional.Item(2);
    EXPECT_EQ(l.Size, 0x12);
    EXPECT_EQ(l.HorzPre, 0x16);
    EXPECT_EQ(l.VertPre, 0x13);
    EXPECT_EQ(l.Latitude, static_cast<std::int32_t>(0x8917A6E8u));
    EXPECT_EQ(l.Longitude, static_cast<std::int32_t>(0x70F3C1B0u));
    EXPECT_EQ(l.Altitude, 10000000);

    const DnsRecord& h = *response.Additional.Item(3);
    EXPECT_EQ(h.Cpu, QStringLiteral("PC"));
    EXPECT_EQ(h.Os, QStringLiteral("Linux"));
}

TEST(DecodeDnsReply, NamesAndStringsFromOutsideStayReadable) {
    const QByteArray owner = QByteArray("\x04" "a.b\x01", 5) + QByteArray("\x05" "x y\x7F\xE9", 6) + wireName("test");
    const QByteArray txt = resourceRecord(owner, 16, 1, 1, QByteArray("\x04\xC3\xA9t\xE9", 5));
    const QByteArray message = header(1, kReplyFlags, 0, 1, 0, 0) + txt;
    DnsResponse response;
    ASSERT_EQ(DecodeDnsReply(message, &response), 0);
    ASSERT_EQ(response.Answers.Count(), 1);
    EXPECT_EQ(response.Answers.Item(1)->Name, QStringLiteral("a\\.b\\001.x\\032y\\127\\233.test"));
    // Not valid UTF-8, so one character per byte.
    EXPECT_EQ(response.Answers.Item(1)->String, QStringLiteral("\u00C3\u00A9t\u00E9"));
}

TEST(DecodeDnsReply, MalformedMessagesGiveAnError) {
    const QByteArray q = question("www.example.test", 1);
    struct Case {
        const char* what;
        QByteArray message;
    } cases[] = {
        {"empty", QByteArray()},
        {"header cut short", header(1, kReplyFlags, 0, 0, 0, 0).left(11)},
        {"question count past the end", header(1, kReplyFlags, 2, 0, 0, 0) + q},
        {"question cut in its name", header(1, kReplyFlags, 1, 0, 0, 0) + q.left(8)},
        {"answer count past the end", header(1, kReplyFlags, 1, 1, 0, 0) + q},
        {"data length past the end",
         header(1, kReplyFlags, 1, 1, 0, 0) + q + kAnswerA.left(kAnswerA.size() - 1)},
        {"address of three bytes",
         header(1, kReplyFlags, 1, 1, 0, 0) + q + resourceRecord(pointerTo(12), 1, 1, 1, QByteArray("\x01\x02\x03", 3))},
        {"pointer to itself",
         header(1, kReplyFlags, 1, 1, 0, 0) + q + resourceRecord(pointerTo(12 + q.size()), 1, 1, 1, u32(1))},
        {"pointer past the end",
         header(1, kReplyFlags, 1, 1, 0, 0) + q + resourceRecord(pointerTo(500), 1, 1, 1, u32(1))},
        {"reserved label type",
         header(1, kReplyFlags, 1, 1, 0, 0) + q + resourceRecord(QByteArray("\x41", 1) + QByteArray(65, 'a') + '\0', 1, 1, 1, u32(1))},
        {"record header cut short", header(1, kReplyFlags, 1, 1, 0, 0) + q + pointerTo(12) + u16(1) + u16(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DnsResponse response;
        response.Rcode = 9;
        EXPECT_EQ(DecodeDnsReply(c.message, &response), DnsError::MalformedReply);
        EXPECT_EQ(response.Rcode, 0);
        EXPECT_EQ(response.Answers.Count() + response.Authority.Count() + response.Additional.Count(), 0);
    }
}

TEST(DecodeDnsReply, ShortDataOfKnownTypesLeavesFieldsEmpty) {
    // Zero-length data is legal on the wire for any type; the typed fields then stay empty.
    const QByteArray q = question("www.example.test", 255);
    QByteArray records;
    for (unsigned type : {1u, 6u, 15u, 29u, 13u}) records += resourceRecord(pointerTo(12), type, 1, 1, {});
    DnsResponse response;
    ASSERT_EQ(DecodeDnsReply(header(1, kReplyFlags, 1, 5, 0, 0) + q + records, &response), 0);
    ASSERT_EQ(response.Answers.Count(), 5);
    EXPECT_TRUE(response.Answers.Item(1)->addr.isNull());
    EXPECT_TRUE(response.Answers.Item(2)->server.isEmpty());
    EXPECT_EQ(response.Answers.Item(3)->Preference, 0);
    EXPECT_EQ(response.Answers.Item(4)->Latitude, 0);
    EXPECT_TRUE(response.Answers.Item(5)->Cpu.isEmpty());
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(response.Answers.Item(i)->Data.isEmpty());
}

}  // namespace
}  // namespace uvv
