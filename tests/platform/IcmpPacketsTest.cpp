// The ICMP packet decoders over byte fixtures: echo replies on ping and raw sockets, ICMP errors
// quoting the request, error-queue messages, and every way such bytes can be short or wrong.
#include "platform/IcmpPackets.h"
#include "platform/LinuxIcmpService.h"

#include <arpa/inet.h>
#include <linux/errqueue.h>
#include <netinet/in.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace uvv {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr EchoRequestId kRequest{0x1234, 7};
const Bytes kPayload{'P', 'I', 'N', 'G'};

std::uint32_t addressOf(const char* dotted) { return ::inet_addr(dotted); }

const std::uint32_t kUs = addressOf("198.18.1.2");
const std::uint32_t kTarget = addressOf("198.18.4.2");
const std::uint32_t kRouter = addressOf("198.18.2.1");

void putBigEndian16(Bytes& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<std::uint8_t>(value);
}

// An ICMP message with its checksum; `rest` is the second header word (identifier and sequence
// of echo messages, unused in errors).
Bytes icmpMessage(std::uint8_t type, std::uint8_t code, std::uint16_t identifier,
                  std::uint16_t sequence, const Bytes& data) {
    Bytes m(8);
    m[0] = type;
    m[1] = code;
    putBigEndian16(m, 4, identifier);
    putBigEndian16(m, 6, sequence);
    m.insert(m.end(), data.begin(), data.end());
    putBigEndian16(m, 2, InternetChecksum(m));
    return m;
}

Bytes echoReply(const EchoRequestId& id, const Bytes& data) {
    return icmpMessage(0, 0, id.identifier, id.sequence, data);
}

Bytes errorMessage(std::uint8_t type, std::uint8_t code, const Bytes& quoted) {
    return icmpMessage(type, code, 0, 0, quoted);
}

// An IPv4 packet from `source` to `destination` with `options` (a multiple of 4 bytes).
Bytes ipPacket(std::uint32_t source, std::uint32_t destination, const Bytes& payload,
               std::uint8_t protocol = 1, const Bytes& options = {}) {
    const std::size_t header = 20 + options.size();
    Bytes p(header);
    p[0] = static_cast<std::uint8_t>(0x40 | (header / 4));
    putBigEndian16(p, 2, static_cast<std::uint16_t>(header + payload.size()));
    p[8] = 64;
    p[9] = protocol;
    std::memcpy(p.data() + 12, &source, 4);
    std::memcpy(p.data() + 16, &destination, 4);
    std::copy(options.begin(), options.end(), p.begin() + 20);
    putBigEndian16(p, 10, InternetChecksum(p));
    p.insert(p.end(), payload.begin(), payload.end());
    return p;
}

// What a router quotes of our request: its IP header and the first 8 bytes of the ICMP message.
Bytes quotedRequest(const EchoRequestId& id = kRequest, std::uint32_t destination = kTarget,
                    const Bytes& options = {}) {
    Bytes packet = ipPacket(kUs, destination, BuildEchoRequest(id, kPayload), 1, options);
    packet.resize(20 + options.size() + 8);
    return packet;
}

Bytes truncated(const Bytes& bytes, std::size_t size) { return Bytes(bytes.begin(), bytes.begin() + size); }

std::optional<EchoPacketOutcome> raw(const Bytes& packet, const Bytes& payload = kPayload) {
    return DecodeRawPacket(packet, kTarget, kRequest, payload);
}

std::optional<EchoPacketOutcome> datagram(const Bytes& message, const Bytes& payload = kPayload) {
    return DecodeDatagramReply(message, kTarget, kRequest, payload);
}

// The data of an IP_RECVERR control message: the error record and the offender's address.
Bytes errorRecord(std::uint8_t origin, std::uint8_t type, std::uint8_t code, std::uint32_t error = 0,
                  std::uint32_t offender = kRouter, sa_family_t family = AF_INET) {
    sock_extended_err e{};
    e.ee_errno = error;
    e.ee_origin = origin;
    e.ee_type = type;
    e.ee_code = code;
    sockaddr_in o{};
    o.sin_family = family;
    o.sin_addr.s_addr = offender;
    Bytes bytes(sizeof e + sizeof o);
    std::memcpy(bytes.data(), &e, sizeof e);
    std::memcpy(bytes.data() + sizeof e, &o, sizeof o);
    return bytes;
}

std::optional<EchoPacketOutcome> queued(const Bytes& quoted, const Bytes& record,
                                        std::optional<std::uint32_t> original = kTarget) {
    return DecodeQueuedError(quoted, record, original, kTarget, kRequest);
}

const Bytes kSentRequest = BuildEchoRequest(kRequest, kPayload);

// --- the request and the checksum ---

TEST(IcmpPackets, EchoRequestCarriesTypeIdentifierSequenceChecksumAndPayload) {
    EXPECT_EQ(kSentRequest, (Bytes{8, 0, 0x47, 0x34, 0x12, 0x34, 0x00, 0x07, 'P', 'I', 'N', 'G'}));
    EXPECT_EQ(InternetChecksum(kSentRequest), 0);
    EXPECT_EQ(BuildEchoRequest({0xFFFF, 0xFFFF}, {}), (Bytes{8, 0, 0xF7, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(IcmpPackets, ChecksumOfAnOddLengthPadsWithZero) {
    EXPECT_EQ(InternetChecksum(Bytes{0x01}), 0xFEFF);
    EXPECT_EQ(InternetChecksum(Bytes{}), 0xFFFF);
    // RFC 1071's example words 0001 f203 f4f5 f6f7 sum to ddf2 (after the carries).
    EXPECT_EQ(InternetChecksum(Bytes{0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7}), 0x220D);
}

// --- ping socket replies ---

TEST(IcmpPackets, DatagramEchoReplyToOurRequestGivesSuccessSenderAndSize) {
    EXPECT_EQ(datagram(echoReply(kRequest, kPayload)), (EchoPacketOutcome{0, kTarget, 4}));
    EXPECT_EQ(datagram(echoReply(kRequest, {}), {}), (EchoPacketOutcome{0, kTarget, 0}));
}

TEST(IcmpPackets, DatagramRepliesThatDoNotAnswerOurRequestAreIgnored) {
    EXPECT_EQ(datagram(echoReply({0x1235, 7}, kPayload)), std::nullopt);
    EXPECT_EQ(datagram(echoReply({0x1234, 8}, kPayload)), std::nullopt);
    EXPECT_EQ(datagram(echoReply({0x3412, 0x0700}, kPayload)), std::nullopt);  // byte order
    EXPECT_EQ(datagram(echoReply(kRequest, {'P', 'O', 'N', 'G'})), std::nullopt);
    EXPECT_EQ(datagram(echoReply(kRequest, {'P', 'I', 'N', 'G', '!'})), std::nullopt);
    EXPECT_EQ(datagram(icmpMessage(0, 1, 0x1234, 7, kPayload)), std::nullopt);  // code not 0
    EXPECT_EQ(datagram(kSentRequest), std::nullopt);                           // a request
    EXPECT_EQ(datagram(errorMessage(11, 0, quotedRequest())), std::nullopt);
}

TEST(IcmpPackets, DatagramReplyCutShortAtAnyLengthIsIgnored) {
    const Bytes reply = echoReply(kRequest, kPayload);
    for (std::size_t size = 0; size < reply.size(); ++size)
        EXPECT_EQ(datagram(truncated(reply, size)), std::nullopt) << size;
}

// --- raw socket packets: echo replies ---

TEST(IcmpPackets, RawEchoReplyTakesTheSenderFromTheIpHeader) {
    EXPECT_EQ(raw(ipPacket(kTarget, kUs, echoReply(kRequest, kPayload))),
              (EchoPacketOutcome{0, kTarget, 4}));
    const std::uint32_t other = addressOf("198.18.9.9");
    EXPECT_EQ(raw(ipPacket(other, kUs, echoReply(kRequest, kPayload))),
              (EchoPacketOutcome{0, other, 4}));
}

TEST(IcmpPackets, RawEchoReplyBehindIpOptionsIsFound) {
    const Bytes fourBytes{1, 1, 1, 0};  // no-operations and end of list
    const Bytes longest(40, 1);          // the most options a header holds (IHL 15)
    EXPECT_EQ(raw(ipPacket(kTarget, kUs, echoReply(kRequest, kPayload), 1, fourBytes)),
              (EchoPacketOutcome{0, kTarget, 4}));
    EXPECT_EQ(raw(ipPacket(kTarget, kUs, echoReply(kRequest, kPayload), 1, longest)),
              (EchoPacketOutcome{0, kTarget, 4}));
}

TEST(IcmpPackets, RawEchoReplyForAnotherRequestIsIgnored) {
    EXPECT_EQ(raw(ipPacket(kTarget, kUs, echoReply({0x1235, 7}, kPayload))), std::nullopt);
    EXPECT_EQ(raw(ipPacket(kTarget, kUs, echoReply({0x1234, 6}, kPayload))), std::nullopt);
    EXPECT_EQ(raw(ipPacket(kTarget, kUs, echoReply(kRequest, {'P', 'I', 'N'}))), std::nullopt);
    EXPECT_EQ(raw(ipPacket(kUs, kTarget, kSentRequest)), std::nullopt);  // our own request
}

TEST(IcmpPackets, RawPacketWithABadIpHeaderIsIgnored) {
    const Bytes good = ipPacket(kTarget, kUs, echoReply(kRequest, kPayload));
    for (std::uint8_t ihl = 0; ihl < 16; ++ihl) {
        Bytes p = good;
        p[0] = static_cast<std::uint8_t>(0x40 | ihl);
        // IHL 5 is the header as built; any other length puts the ICMP message elsewhere or past
        // the packet.
        EXPECT_EQ(raw(p).has_value(), ihl == 5) << int(ihl);
    }
    Bytes v6 = good;
    v6[0] = 0x65;
    EXPECT_EQ(raw(v6), std::nullopt);
    EXPECT_EQ(raw(ipPacket(kTarget, kUs, echoReply(kRequest, kPayload), 17)), std::nullopt);  // UDP
    EXPECT_EQ(raw(ipPacket(kTarget, kUs, echoReply(kRequest, kPayload), 0)), std::nullopt);
}

TEST(IcmpPackets, RawPacketTotalLengthMustCoverTheMessageAndFitTheBytes) {
    const Bytes good = ipPacket(kTarget, kUs, echoReply(kRequest, kPayload));
    Bytes tooLong = good;
    putBigEndian16(tooLong, 2, static_cast<std::uint16_t>(good.size() + 1));
    EXPECT_EQ(raw(tooLong), std::nullopt);
    for (std::uint16_t total = 0; total < good.size(); ++total) {
        Bytes p = good;
        putBigEndian16(p, 2, total);
        EXPECT_EQ(raw(p), std::nullopt) << total;
    }
    Bytes padded = good;  // bytes behind the IP packet (link padding) are not data
    padded.insert(padded.end(), {0, 0, 0, 0});
    EXPECT_EQ(raw(padded), (EchoPacketOutcome{0, kTarget, 4}));
}

TEST(IcmpPackets, RawPacketWithAWrongChecksumIsIgnored) {
    Bytes p = ipPacket(kTarget, kUs, echoReply(kRequest, kPayload));
    p[20 + 2] ^= 0x01;
    EXPECT_EQ(raw(p), std::nullopt);
    Bytes q = ipPacket(kTarget, kUs, echoReply(kRequest, kPayload));
    q.back() ^= 0x80;
    EXPECT_EQ(raw(q), std::nullopt);
}

TEST(IcmpPackets, RawPacketCutShortAtAnyLengthIsIgnored) {
    for (const Bytes& packet : {ipPacket(kTarget, kUs, echoReply(kRequest, kPayload)),
                                ipPacket(kRouter, kUs, errorMessage(11, 0, quotedRequest()))}) {
        for (std::size_t size = 0; size < packet.size(); ++size)
            EXPECT_EQ(raw(truncated(packet, size)), std::nullopt) << size;
    }
}

// --- raw socket packets: ICMP errors quoting the request ---

TEST(IcmpPackets, RawTimeExceededQuotingOurRequestNamesTheRouter) {
    EXPECT_EQ(raw(ipPacket(kRouter, kUs, errorMessage(11, 0, quotedRequest()))),
              (EchoPacketOutcome{11013, kRouter, 0, 11, 0}));
    EXPECT_EQ(raw(ipPacket(kRouter, kUs, errorMessage(11, 1, quotedRequest()))),
              (EchoPacketOutcome{11014, kRouter, 0, 11, 1}));
}

TEST(IcmpPackets, RawUnreachableAndOtherErrorsGiveTheirStatus) {
    struct Case {
        std::uint8_t type;
        std::uint8_t code;
        std::int32_t status;
    };
    const Case cases[] = {
        {3, 0, 11002}, {3, 1, 11003}, {3, 2, 11004}, {3, 3, 11005}, {3, 4, 11009},
        {3, 5, 11012}, {3, 6, 11002}, {3, 7, 11003}, {3, 9, 11002}, {3, 10, 11003},
        {3, 11, 11002}, {3, 13, 11003}, {12, 0, 11015}, {4, 0, 11016},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(raw(ipPacket(kRouter, kUs, errorMessage(c.type, c.code, quotedRequest()))),
                  (EchoPacketOutcome{c.status, kRouter, 0, c.type, c.code}))
            << int(c.type) << "/" << int(c.code);
    }
}

TEST(IcmpPackets, RawErrorQuotingMoreOfTheRequestOrItsOptionsIsFound) {
    // RFC 1812 routers quote as much of the packet as fits.
    const Bytes whole = ipPacket(kUs, kTarget, kSentRequest);
    EXPECT_EQ(raw(ipPacket(kRouter, kUs, errorMessage(11, 0, whole))),
              (EchoPacketOutcome{11013, kRouter, 0, 11, 0}));
    const Bytes withOptions = quotedRequest(kRequest, kTarget, Bytes(8, 1));
    EXPECT_EQ(raw(ipPacket(kRouter, kUs, errorMessage(3, 1, withOptions))),
              (EchoPacketOutcome{11003, kRouter, 0, 3, 1}));
}

TEST(IcmpPackets, RawErrorAboutAnotherPacketIsIgnored) {
    EXPECT_EQ(raw(ipPacket(kRouter, kUs, errorMessage(11, 0, quotedRequest({0x1235, 7})))), std::nullopt);
    EXPECT_EQ(raw(ipPacket(kRouter, kUs, errorMessage(11, 0, quotedRequest({0x1234, 8})))), std::nullopt);
    EXPECT_EQ(raw(ipPacket(kRouter, kUs, errorMessage(11, 0, quotedRequest(kRequest, kRouter)))),
              std::nullopt);
    Bytes reply = quotedRequest();
    reply[20] = 0;  // the quoted message is an echo reply, not a request
    EXPECT_EQ(raw(ipPacket(kRouter, kUs, errorMessage(11, 0, reply))), std::nullopt);
    Bytes udp = quotedRequest();
    udp[9] = 17;
    EXPECT_EQ(raw(ipPacket(kRouter, kUs, errorMessage(3, 3, udp))), std::nullopt);
    Bytes v6 = quotedRequest();
    v6[0] = 0x65;
    EXPECT_EQ(raw(ipPacket(kRouter, kUs, errorMessage(11, 0, v6))), std::nullopt);
    Bytes shortHeader = quotedRequest();
    shortHeader[0] = 0x44;
    EXPECT_EQ(raw(ipPacket(kRouter, kUs, errorMessage(11, 0, shortHeader))), std::nullopt);
}

TEST(IcmpPackets, RawMessagesThatAreNotErrorsAreIgnored) {
    for (const std::uint8_t type : {5, 8, 9, 10, 13, 14, 15, 16, 17, 18, 255})
        EXPECT_EQ(raw(ipPacket(kRouter, kUs, errorMessage(type, 0, quotedRequest()))), std::nullopt)
            << int(type);
}

TEST(IcmpPackets, RawErrorWhoseQuoteIsCutShortIsIgnored) {
    for (const Bytes& full : {quotedRequest(), quotedRequest(kRequest, kTarget, Bytes(12, 1))}) {
        for (std::size_t size = 0; size < full.size(); ++size)
            EXPECT_EQ(raw(ipPacket(kRouter, kUs, errorMessage(11, 0, truncated(full, size)))),
                      std::nullopt)
                << size;
    }
}

// --- ping socket error queue ---

TEST(IcmpPackets, QueuedTimeExceededNamesTheOffender) {
    EXPECT_EQ(queued(kSentRequest, errorRecord(SO_EE_ORIGIN_ICMP, 11, 0)),
              (EchoPacketOutcome{11013, kRouter, 0, 11, 0}));
    EXPECT_EQ(queued(truncated(kSentRequest, 8), errorRecord(SO_EE_ORIGIN_ICMP, 3, 3)),
              (EchoPacketOutcome{11005, kRouter, 0, 3, 3}));
    EXPECT_EQ(queued(kSentRequest, errorRecord(SO_EE_ORIGIN_ICMP, 3, 1), std::nullopt),
              (EchoPacketOutcome{11003, kRouter, 0, 3, 1}));
}

TEST(IcmpPackets, QueuedErrorWithoutAnInternetOffenderHasNoAddress) {
    const Bytes record = errorRecord(SO_EE_ORIGIN_ICMP, 11, 0);
    EXPECT_EQ(queued(kSentRequest, truncated(record, sizeof(sock_extended_err))),
              (EchoPacketOutcome{11013, 0, 0, 11, 0}));
    EXPECT_EQ(queued(kSentRequest, truncated(record, record.size() - 1)),
              (EchoPacketOutcome{11013, 0, 0, 11, 0}));
    EXPECT_EQ(queued(kSentRequest, errorRecord(SO_EE_ORIGIN_ICMP, 11, 0, 0, kRouter, AF_UNSPEC)),
              (EchoPacketOutcome{11013, 0, 0, 11, 0}));
}

TEST(IcmpPackets, QueuedLocalErrorGivesTheStatusOfTheSystemError) {
    EXPECT_EQ(queued(kSentRequest, errorRecord(SO_EE_ORIGIN_LOCAL, 0, 0, EMSGSIZE, 0, AF_UNSPEC)),
              (EchoPacketOutcome{11009, 0, 0}));
    EXPECT_EQ(queued(kSentRequest, errorRecord(SO_EE_ORIGIN_LOCAL, 0, 0, EHOSTUNREACH)),
              (EchoPacketOutcome{11003, 0, 0}));
}

TEST(IcmpPackets, QueuedErrorsAboutAnotherPacketOrOfAnotherKindAreIgnored) {
    const Bytes record = errorRecord(SO_EE_ORIGIN_ICMP, 11, 0);
    EXPECT_EQ(queued(BuildEchoRequest({0x1235, 7}, kPayload), record), std::nullopt);
    EXPECT_EQ(queued(BuildEchoRequest({0x1234, 6}, kPayload), record), std::nullopt);
    EXPECT_EQ(queued(echoReply(kRequest, kPayload), record), std::nullopt);
    EXPECT_EQ(queued(kSentRequest, record, kRouter), std::nullopt);  // sent elsewhere
    EXPECT_EQ(queued(kSentRequest, errorRecord(SO_EE_ORIGIN_NONE, 11, 0)), std::nullopt);
    EXPECT_EQ(queued(kSentRequest, errorRecord(SO_EE_ORIGIN_ICMP6, 3, 0)), std::nullopt);
    EXPECT_EQ(queued(kSentRequest, errorRecord(SO_EE_ORIGIN_ICMP, 0, 0)), std::nullopt);
    EXPECT_EQ(queued(kSentRequest, errorRecord(SO_EE_ORIGIN_ICMP, 5, 1)), std::nullopt);
}

TEST(IcmpPackets, QueuedErrorCutShortIsIgnored) {
    const Bytes record = errorRecord(SO_EE_ORIGIN_ICMP, 11, 0);
    for (std::size_t size = 0; size < 8; ++size)
        EXPECT_EQ(queued(truncated(kSentRequest, size), record), std::nullopt) << size;
    for (std::size_t size = 0; size < sizeof(sock_extended_err); ++size)
        EXPECT_EQ(queued(kSentRequest, truncated(record, size)), std::nullopt) << size;
}

// --- statuses and the notice ---

TEST(IcmpPackets, SystemErrorsOfASendMapToEchoStatuses) {
    EXPECT_EQ(IcmpStatusOfSystemError(EMSGSIZE), 11009);
    EXPECT_EQ(IcmpStatusOfSystemError(ENETUNREACH), 11002);
    EXPECT_EQ(IcmpStatusOfSystemError(EHOSTUNREACH), 11003);
    EXPECT_EQ(IcmpStatusOfSystemError(ENOBUFS), 11006);
    EXPECT_EQ(IcmpStatusOfSystemError(EACCES), 11018);
    EXPECT_EQ(IcmpStatusOfSystemError(EIO), 11050);
}

TEST(IcmpUnavailableNotice, NamesTheSysctlFirstAndThePermittedCapabilitySecond) {
    const QString notice = LinuxIcmpService::unavailableNotice(QStringLiteral("ping socket: Permission denied"),
                                                               QStringLiteral("/opt/uvv/bin/program"));
    const qsizetype sysctl = notice.indexOf(QStringLiteral("sysctl -w net.ipv4.ping_group_range=\"0 2147483647\""));
    const qsizetype setcap = notice.indexOf(QStringLiteral("setcap cap_net_raw+p /opt/uvv/bin/program"));
    ASSERT_GE(sysctl, 0) << notice.toStdString();
    ASSERT_GE(setcap, 0) << notice.toStdString();
    EXPECT_LT(sysctl, setcap);
    EXPECT_TRUE(notice.contains(QStringLiteral("UVV_SETCAP")));
    EXPECT_FALSE(notice.contains(QStringLiteral("+ep")));
    EXPECT_TRUE(notice.contains(QStringLiteral("(ping socket: Permission denied)")));
}

}  // namespace
}  // namespace uvv
