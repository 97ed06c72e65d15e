// Data texts of today's record types: the presentation format, field by field in the details,
// SVCB and HTTPS parameters by key, AAAA in RFC 5952 text and unknown types in RFC 3597's form.
#include "dns/core/RecordPresentation.h"
#include "dns/core/RecordTexts.h"
#include "dns/core/SvcParams.h"
#include "DnsMessageBytes.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace uvv {
namespace {

using test::u16;
using test::u32;
using test::wireName;

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

QByteArray param(unsigned key, const QByteArray& value) {
    return u16(key) + u16(static_cast<unsigned>(value.size())) + value;
}

// alpn=h2,h3 port=8443 ipv4hint=192.0.2.1 ech=AQID ipv6hint=2001:db8::1, with mandatory=alpn.
const QByteArray kHttpsParams = param(0, u16(1)) + param(1, QByteArray("\x02h2\x02h3", 6)) +
                                param(3, u16(8443)) + param(4, hex("c0000201")) +
                                param(5, hex("010203")) +
                                param(6, hex("20010db8000000000000000000000001"));

DnsRecord record(int type, const QByteArray& data, int cls = 1) {
    DnsRecord r;
    r.Name = QStringLiteral("example.test");
    r.Type = static_cast<std::uint16_t>(type);
    r.Class = static_cast<std::uint16_t>(cls);
    r.Data = data;
    return r;
}

TEST(SvcParams, SplitsKeysAndValuesAndRefusesLengthsPastTheEnd) {
    const auto params = SplitSvcParams(kHttpsParams);
    ASSERT_TRUE(params);
    ASSERT_EQ(params->size(), 6);
    EXPECT_EQ(params->at(0), (SvcParam{0, u16(1)}));
    EXPECT_EQ(params->at(2), (SvcParam{3, u16(8443)}));
    EXPECT_TRUE(SplitSvcParams(QByteArray())->isEmpty());
    for (const QByteArray& bad : {u16(1) + u16(5) + QByteArray("abc"), QByteArray("\x00\x01\x00", 3)})
        EXPECT_FALSE(SplitSvcParams(bad)) << bad.toHex().toStdString();
}

TEST(SvcParams, EachKeyHasItsPresentationText) {
    struct Case {
        SvcParam param;
        const char* text;  // nullptr: the value does not fit its key
    } cases[] = {
        {{0, u16(1) + u16(3)}, "mandatory=alpn,port"},
        {{1, QByteArray("\x02h2\x02h3", 6)}, "alpn=h2,h3"},
        {{2, {}}, "no-default-alpn"},
        {{3, u16(853)}, "port=853"},
        {{4, hex("c0000201c0000202")}, "ipv4hint=192.0.2.1,192.0.2.2"},
        {{5, hex("010203")}, "ech=AQID"},
        {{6, hex("20010db8000000000000000000000001")}, "ipv6hint=2001:db8::1"},
        {{65333, QByteArray("x")}, "key65333=x"},
        {{3, QByteArray("\x01\x02\x03", 3)}, nullptr},
        {{4, hex("c00002")}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param.key);
        const std::optional<QString> text = SvcParamText(c.param);
        if (c.text) EXPECT_EQ(text, QString::fromLatin1(c.text));
        else EXPECT_FALSE(text) << text.value_or(QString()).toStdString();
    }
    EXPECT_EQ(SvcParamKeyName(6), QStringLiteral("ipv6hint"));
    EXPECT_EQ(SvcParamKeyName(9999), QStringLiteral("key9999"));
}

TEST(RecordDataText, TodaysTypesInPresentationFormat) {
    const QByteArray sshfp = QByteArray("\x01\x01", 2) + hex("0123456789abcdef0123456789abcdef01234567");
    const QByteArray tlsa = QByteArray("\x03\x01\x01", 3) + hex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
    struct Case {
        const char* what;
        DnsRecord r;
        QString table;
        QString details;  // empty: as in the table
    } cases[] = {
        {"SRV", record(33, u16(0) + u16(5) + u16(5060) + wireName("www.example.test")),
         "0 5 5060 www.example.test.", "0\r\n5\r\n5060\r\nwww.example.test."},
        {"HTTPS", record(65, u16(1) + wireName("") + kHttpsParams),
         "1 . mandatory=alpn alpn=h2,h3 port=8443 ipv4hint=192.0.2.1 ech=AQID ipv6hint=2001:db8::1",
         "1\r\n.\r\nmandatory=alpn\r\nalpn=h2,h3\r\nport=8443\r\nipv4hint=192.0.2.1\r\nech=AQID\r\n"
         "ipv6hint=2001:db8::1"},
        {"SVCB alias", record(64, u16(0) + wireName("svc.example.test")), "0 svc.example.test.",
         "0\r\nsvc.example.test."},
        {"CAA", record(257, QByteArray("\x00\x05issue", 7) + "ca.example"), "0 issue \"ca.example\"",
         "0\r\nissue\r\n\"ca.example\""},
        {"URI", record(256, u16(10) + u16(1) + "https://x.example/"), "10 1 \"https://x.example/\"",
         "10\r\n1\r\n\"https://x.example/\""},
        {"SSHFP", record(44, sshfp), "1 1 0123456789abcdef0123456789abcdef01234567",
         "1\r\n1\r\n0123456789abcdef0123456789abcdef01234567"},
        {"TLSA", record(52, tlsa),
         "3 1 1 00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff",
         "3\r\n1\r\n1\r\n00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"},
        {"DS", record(43, u16(20326) + QByteArray("\x08\x02", 2) + hex("e06d44b80b8f1d39a95c0b0d7c65d08458e880409bbc683457104237c7f8ec8d")),
         "20326 8 2 e06d44b80b8f1d39a95c0b0d7c65d08458e880409bbc683457104237c7f8ec8d",
         "20326\r\n8\r\n2\r\ne06d44b80b8f1d39a95c0b0d7c65d08458e880409bbc683457104237c7f8ec8d"},
        {"AAAA", record(28, hex("20010db8000000000000000000000001")), "2001:db8::1", {}},
        {"AAAA mapped", record(28, hex("00000000000000000000ffffc0000201")), "::ffff:192.0.2.1", {}},
        {"TYPE65400", record(65400, hex("010203")), "\\# 3 010203", {}},
        {"TYPE65400 empty", record(65400, {}), "\\# 0", {}},
        // Data that does not decode as its type, and records of another class, keep the dump.
        {"SVCB cut short", record(64, u16(1) + wireName("") + u16(3) + u16(9) + "x"),
         HexDumpText(u16(1) + wireName("") + u16(3) + u16(9) + "x"), {}},
        {"SRV with bytes left over", record(33, u16(0) + u16(5) + u16(5060) + wireName("a") + "zz"),
         HexDumpText(u16(0) + u16(5) + u16(5060) + wireName("a") + "zz"), {}},
        {"CH SRV", record(33, u16(0) + u16(5) + u16(5060) + wireName("a"), 3),
         HexDumpText(u16(0) + u16(5) + u16(5060) + wireName("a")), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RecordDataText(c.r), c.table);
        EXPECT_EQ(RecordDetailText(c.r), c.details.isEmpty() ? c.table : c.details);
    }
}

TEST(RecordDetailText, TypesWithTheirOwnLayoutKeepIt) {
    DnsRecord mx = record(15, {});
    mx.Preference = 10;
    mx.Exchange = QStringLiteral("mail.example.test");
    EXPECT_EQ(RecordDetailText(mx), RecordDataText(mx));
    EXPECT_EQ(RecordDetailText(mx), QStringLiteral("preference: 10\r\nexchange: mail.example.test"));
}

TEST(GenericDataText, LengthAndLowerCaseHex) {
    EXPECT_EQ(GenericDataText(hex("00ff")), QStringLiteral("\\# 2 00ff"));
    EXPECT_EQ(GenericDataText({}), QStringLiteral("\\# 0"));
    EXPECT_FALSE(PresentationFields(33, QByteArray(3, 'x')));
}

}  // namespace
}  // namespace uvv
