// The line of facts under the DNS table: response code, flags, server and transport, time, size
// and the answer's EDNS record; and the query's EDNS record and bits on the wire.
#include "dns/core/AnswerFacts.h"
#include "dns/core/DnsResolver.h"
#include "dns/core/DnsWire.h"
#include "DnsMessageBytes.h"

#include <gtest/gtest.h>

namespace uvv {
namespace {

using namespace test;

TEST(AnswerFactsText, Cases) {
    AnswerFacts udp;
    udp.qr = udp.aa = udp.rd = true;
    udp.server = QStringLiteral("198.18.3.53#53");
    udp.milliseconds = 3;
    udp.size = 97;
    udp.edns = true;
    udp.ednsPayload = 1232;
    AnswerFacts tcp = udp;
    tcp.via = AnswerFacts::Via::Tcp;
    tcp.tcpAfterTruncation = true;
    tcp.ednsDo = true;
    tcp.ad = tcp.cd = tcp.ra = true;
    AnswerFacts v6 = udp;
    v6.server = QStringLiteral("fd00::53#53");
    AnswerFacts plain;
    plain.rcode = 1;
    plain.server = QStringLiteral("198.18.3.54#53");
    plain.ednsDropped = true;
    plain.qr = true;
    AnswerFacts noFlags;
    noFlags.rcode = 23;
    noFlags.server = QStringLiteral("x#53");
    struct Case {
        AnswerFacts facts;
        const char* text;
    } cases[] = {
        {udp, "NOERROR; flags qr aa rd; 198.18.3.53#53 (UDP); 3 ms; 97 bytes; EDNS udp 1232"},
        {tcp, "NOERROR; flags qr aa rd ra ad cd; 198.18.3.53#53 (TCP, the UDP answer was truncated); "
              "3 ms; 97 bytes; EDNS udp 1232 do"},
        {v6, "NOERROR; flags qr aa rd; fd00::53#53 (UDP); 3 ms; 97 bytes; EDNS udp 1232"},
        {plain, "FORMERR; flags qr; 198.18.3.54#53 (UDP, asked again without EDNS after FORMERR); 0 ms; "
                "0 bytes; no EDNS"},
        {noFlags, "BADCOOKIE; flags none; x#53 (UDP); 0 ms; 0 bytes; no EDNS"},
    };
    for (const Case& c : cases) EXPECT_EQ(AnswerFactsText(c.facts), QString::fromLatin1(c.text));
    EXPECT_EQ(RcodeMnemonic(3), QStringLiteral("NXDOMAIN"));
    EXPECT_EQ(RcodeMnemonic(99), QStringLiteral("RCODE99"));
}

// The OPT record ldns writes: root owner, type 41, the payload as class, the DO bit in the TTL.
QByteArray opt(unsigned payload, bool dnssecOk) {
    return wireName("") + u16(41) + u16(payload) + u32(dnssecOk ? 0x8000 : 0) + u16(0);
}

TEST(EncodeDnsQuery, CarriesEdnsAndTheDnssecBitsWhenAsked) {
    struct Case {
        DnsQueryOptions options;
        QByteArray expected;
    } cases[] = {
        {{1232, false, false},
         header(0x1234, 0x0100, 1, 0, 0, 1) + question("www.example.test", 1) + opt(1232, false)},
        {{1232, true, true},
         header(0x1234, 0x0110, 1, 0, 0, 1) + question("www.example.test", 1) + opt(1232, true)},
        {{0, false, true}, header(0x1234, 0x0110, 1, 0, 0, 0) + question("www.example.test", 1)},
    };
    for (const Case& c : cases) {
        QByteArray wire;
        ASSERT_EQ(EncodeDnsQuery(QStringLiteral("www.example.test"), 1, 1, 0x1234, c.options, &wire), 0);
        EXPECT_EQ(wire.toHex().toStdString(), c.expected.toHex().toStdString());
    }
}

TEST(DecodeDnsReply, FlagsAndTheAnswersEdnsRecordBecomeFacts) {
    // Response, authoritative, recursion desired and available, authentic data; extended rcode 1
    // in the OPT record makes BADVERS (16) with the header's 0.
    const QByteArray message = header(7, 0x85A0, 1, 0, 0, 1) + question("example.test", 1) +
                               wireName("") + u16(41) + u16(4096) + u32(0x01008000) + u16(0);
    DnsResponse response;
    ASSERT_EQ(DecodeDnsReply(message, &response), 0);
    const AnswerFacts& f = response.Facts;
    EXPECT_TRUE(f.qr && f.aa && f.rd && f.ra && f.ad);
    EXPECT_FALSE(f.tc || f.cd);
    EXPECT_TRUE(f.edns);
    EXPECT_EQ(f.ednsPayload, 4096);
    EXPECT_TRUE(f.ednsDo);
    EXPECT_EQ(f.rcode, 16);
    EXPECT_EQ(f.size, message.size());
    EXPECT_EQ(response.Additional.Count(), 0) << "the OPT record is no record of the answer";
    EXPECT_TRUE(AnswerHasOpt(message));
    EXPECT_FALSE(AnswerHasOpt(header(7, 0x8181, 1, 0, 0, 0) + question("example.test", 1)));
    EXPECT_EQ(HeaderRcode(header(7, 0x8181, 1, 0, 0, 0)), 1);
    EXPECT_EQ(HeaderRcode(QByteArray("\x01\x02", 2)), -1);
}

}  // namespace
}  // namespace uvv
