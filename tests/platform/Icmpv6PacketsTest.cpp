// The ICMPv6 packet decoders over byte fixtures: echo replies on datagram and raw sockets, ICMPv6
// errors quoting the request, error-queue messages, and every way such bytes can be short or
// wrong.
#include "platform/Icmpv6Packets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <linux/errqueue.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace uvv {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr EchoRequestId kRequest{0x1234, 7};
const Bytes kPayload{'P', 'I', 'N', 'G'};

Ipv6Bytes addressOf(const char* text) {
    Ipv6Bytes bytes{};
    ::inet_pton(AF_INET6, text, bytes.data());
    return bytes;
}

const Ipv6Bytes kUs = addressOf("fd00:1::2");
const Ipv6Bytes kTarget = addressOf("fd00:4::2");
const Ipv6Bytes kRouter = addressOf("fd00:2::1");

// An ICMPv6 message; the checksum stays zero, as the kernel has checked it before we see it.
Bytes icmpMessage(std::uint8_t type, std::uint8_t code, std::uint16_t identifier,
                  std::uint16_t sequence, const Bytes& data) {
    Bytes m{type, code, 0, 0, static_cast<std::uint8_t>(identifier >> 8),
            static_cast<std::uint8_t>(identifier), static_cast<std::uint8_t>(sequence >> 8),
            static_cast<std::uint8_t>(sequence)};
    m.insert(m.end(), data.begin(), data.end());
    return m;
}

Bytes echoReply(const EchoRequestId& id, const Bytes& data) {
    return icmpMessage(129, 0, id.identifier, id.sequence, data);
}

Bytes errorMessage(std::uint8_t type, std::uint8_t code, const Bytes& quoted) {
    return icmpMessage(type, code, 0, 0, quoted);
}

// What a router quotes of our request: its IPv6 header and as much of the message as fits.
Bytes quotedRequest(const EchoRequestId& id = kRequest, const Ipv6Bytes& destination = kTarget,
                    std::uint8_t nextHeader = 58) {
    const Bytes request = BuildEcho6Request(id, kPayload);
    Bytes p(40);
    p[0] = 0x60;
    p[4] = 0;
    p[5] = static_cast<std::uint8_t>(request.size());
    p[6] = nextHeader;
    p[7] = 1;
    std::copy(kUs.begin(), kUs.end(), p.begin() + 8);
    std::copy(destination.begin(), destination.end(), p.begin() + 24);
    p.insert(p.end(), request.begin(), request.end());
    return p;
}

Bytes truncated(const Bytes& bytes, std::size_t size) { return Bytes(bytes.begin(), bytes.begin() + size); }

std::optional<Echo6PacketOutcome> raw(const Bytes& message, const Ipv6Bytes& from = kTarget) {
    return DecodeRaw6Packet(message, from, kTarget, kRequest, kPayload);
}

std::optional<Echo6PacketOutcome> datagram(const Bytes& message) {
    return DecodeDatagram6Reply(message, kTarget, kRequest, kPayload);
}

// The data of an IPV6_RECVERR control message: the error record and the offender's address.
Bytes errorRecord(std::uint8_t origin, std::uint8_t type, std::uint8_t code, std::uint32_t error = 0,
                  const Ipv6Bytes& offender = kRouter, sa_family_t family = AF_INET6) {
    sock_extended_err e{};
    e.ee_errno = error;
    e.ee_origin = origin;
    e.ee_type = type;
    e.ee_code = code;
    sockaddr_in6 o{};
    o.sin6_family = family;
    std::memcpy(o.sin6_addr.s6_addr, offender.data(), 16);
    Bytes bytes(sizeof e + sizeof o);
    std::memcpy(bytes.data(), &e, sizeof e);
    std::memcpy(bytes.data() + sizeof e, &o, sizeof o);
    return bytes;
}

std::optional<Echo6PacketOutcome> queued(const Bytes& quoted, const Bytes& record,
                                         std::optional<Ipv6Bytes> original = kTarget) {
    return DecodeQueued6Error(quoted, record, original, kTarget, kRequest);
}

const Bytes kSentRequest = BuildEcho6Request(kRequest, kPayload);

TEST(Icmpv6Packets, EchoRequestCarriesTypeIdentifierSequenceAndPayloadWithTheChecksumLeftToTheKernel) {
    EXPECT_EQ(kSentRequest, (Bytes{128, 0, 0, 0, 0x12, 0x34, 0x00, 0x07, 'P', 'I', 'N', 'G'}));
    EXPECT_EQ(BuildEcho6Request({0xFFFF, 0xFFFF}, {}), (Bytes{128, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(Icmpv6Packets, EchoReplyToOurRequestOnEitherSocketGivesSuccessSenderAndSize) {
    const Echo6PacketOutcome expected{0, kTarget, 4, 129, 0};
    EXPECT_EQ(datagram(echoReply(kRequest, kPayload)), expected);
    EXPECT_EQ(raw(echoReply(kRequest, kPayload)), expected);
    const Ipv6Bytes other = addressOf("fd00:9::9");
    EXPECT_EQ(raw(echoReply(kRequest, kPayload), other), (Echo6PacketOutcome{0, other, 4, 129, 0}));
    EXPECT_EQ(DecodeDatagram6Reply(echoReply(kRequest, {}), kTarget, kRequest, {}),
              (Echo6PacketOutcome{0, kTarget, 0, 129, 0}));
}

TEST(Icmpv6Packets, RepliesThatDoNotAnswerOurRequestAreIgnored) {
    const Bytes others[] = {
        echoReply({0x1235, 7}, kPayload),
        echoReply({0x1234, 8}, kPayload),
        echoReply({0x3412, 0x0700}, kPayload),  // byte order
        echoReply(kRequest, {'P', 'O', 'N', 'G'}),
        echoReply(kRequest, {'P', 'I', 'N', 'G', '!'}),
        icmpMessage(129, 1, 0x1234, 7, kPayload),  // code not 0
        icmpMessage(0, 0, 0x1234, 7, kPayload),    // IPv4's echo reply type
        kSentRequest,                              // a request
    };
    for (const Bytes& message : others) {
        EXPECT_EQ(datagram(message), std::nullopt);
        EXPECT_EQ(raw(message), std::nullopt);
    }
    EXPECT_EQ(datagram(errorMessage(3, 0, quotedRequest())), std::nullopt);
}

TEST(Icmpv6Packets, MessagesCutShortAtAnyLengthAreIgnored) {
    const Bytes reply = echoReply(kRequest, kPayload);
    for (std::size_t size = 0; size < reply.size(); ++size) {
        EXPECT_EQ(datagram(truncated(reply, size)), std::nullopt) << size;
        EXPECT_EQ(raw(truncated(reply, size)), std::nullopt) << size;
    }
    const Bytes error = errorMessage(3, 0, quotedRequest());
    // The quote must hold the IPv6 header and the request's first 8 bytes.
    for (std::size_t size = 0; size < 8 + 40 + 8; ++size)
        EXPECT_EQ(raw(truncated(error, size), kRouter), std::nullopt) << size;
    EXPECT_EQ(raw(truncated(error, 8 + 40 + 8), kRouter), (Echo6PacketOutcome{11013, kRouter, 0, 3, 0}));
}

TEST(Icmpv6Packets, RawErrorsQuotingOurRequestGiveTheirStatusAndTheRouter) {
    const struct {
        std::uint8_t type;
        std::uint8_t code;
        std::int32_t status;
    } cases[] = {
        {1, 0, 11002}, {1, 1, 11003}, {1, 2, 11003}, {1, 3, 11003}, {1, 4, 11005}, {1, 5, 11003},
        {1, 6, 11002}, {1, 7, 11012}, {1, 8, 11003}, {2, 0, 11009}, {3, 0, 11013}, {3, 1, 11014},
        {4, 0, 11015}, {4, 1, 11004}, {4, 2, 11015},
    };
    for (const auto& c : cases)
        EXPECT_EQ(raw(errorMessage(c.type, c.code, quotedRequest()), kRouter),
                  (Echo6PacketOutcome{c.status, kRouter, 0, c.type, c.code}))
            << int(c.type) << "/" << int(c.code);
}

TEST(Icmpv6Packets, RawErrorAboutAnotherPacketOrNotAnErrorIsIgnored) {
    const Bytes others[] = {
        errorMessage(3, 0, quotedRequest({0x1235, 7})),
        errorMessage(3, 0, quotedRequest({0x1234, 8})),
        errorMessage(3, 0, quotedRequest(kRequest, kRouter)),       // sent elsewhere
        errorMessage(1, 4, quotedRequest(kRequest, kTarget, 17)),    // UDP, not ICMPv6
        errorMessage(1, 4, quotedRequest(kRequest, kTarget, 0)),     // behind an extension header
        errorMessage(133, 0, quotedRequest()), errorMessage(135, 0, quotedRequest()),
        errorMessage(128, 0, quotedRequest()), errorMessage(5, 0, quotedRequest()),
        errorMessage(127, 0, quotedRequest()),
    };
    for (const Bytes& message : others) EXPECT_EQ(raw(message, kRouter), std::nullopt);
    Bytes v4 = quotedRequest();
    v4[0] = 0x45;
    EXPECT_EQ(raw(errorMessage(3, 0, v4), kRouter), std::nullopt);
    Bytes reply = quotedRequest();
    reply[40] = 129;  // the quoted message is an echo reply, not a request
    EXPECT_EQ(raw(errorMessage(3, 0, reply), kRouter), std::nullopt);
}

TEST(Icmpv6Packets, QueuedErrorsNameTheOffender) {
    EXPECT_EQ(queued(kSentRequest, errorRecord(SO_EE_ORIGIN_ICMP6, 3, 0)),
              (Echo6PacketOutcome{11013, kRouter, 0, 3, 0}));
    EXPECT_EQ(queued(truncated(kSentRequest, 8), errorRecord(SO_EE_ORIGIN_ICMP6, 1, 4)),
              (Echo6PacketOutcome{11005, kRouter, 0, 1, 4}));
    EXPECT_EQ(queued(kSentRequest, errorRecord(SO_EE_ORIGIN_ICMP6, 2, 0), std::nullopt),
              (Echo6PacketOutcome{11009, kRouter, 0, 2, 0}));
    // Without an IPv6 offender the error has no sender.
    const Bytes record = errorRecord(SO_EE_ORIGIN_ICMP6, 1, 3);
    EXPECT_EQ(queued(kSentRequest, truncated(record, sizeof(sock_extended_err))),
              (Echo6PacketOutcome{11003, {}, 0, 1, 3}));
    EXPECT_EQ(queued(kSentRequest, truncated(record, record.size() - 1)),
              (Echo6PacketOutcome{11003, {}, 0, 1, 3}));
    EXPECT_EQ(queued(kSentRequest, errorRecord(SO_EE_ORIGIN_ICMP6, 1, 3, 0, kRouter, AF_INET)),
              (Echo6PacketOutcome{11003, {}, 0, 1, 3}));
    // A local error: the status of the system error.
    EXPECT_EQ(queued(kSentRequest, errorRecord(SO_EE_ORIGIN_LOCAL, 0, 0, EMSGSIZE, {}, AF_UNSPEC)),
              (Echo6PacketOutcome{11009, {}, 0, 0, 0}));
}

TEST(Icmpv6Packets, QueuedErrorsAboutAnotherPacketOfAnotherKindOrCutShortAreIgnored) {
    const Bytes record = errorRecord(SO_EE_ORIGIN_ICMP6, 3, 0);
    EXPECT_EQ(queued(BuildEcho6Request({0x1235, 7}, kPayload), record), std::nullopt);
    EXPECT_EQ(queued(BuildEcho6Request({0x1234, 6}, kPayload), record), std::nullopt);
    EXPECT_EQ(queued(echoReply(kRequest, kPayload), record), std::nullopt);
    EXPECT_EQ(queued(kSentRequest, record, kRouter), std::nullopt);  // sent elsewhere
    EXPECT_EQ(queued(kSentRequest, errorRecord(SO_EE_ORIGIN_NONE, 3, 0)), std::nullopt);
    EXPECT_EQ(queued(kSentRequest, errorRecord(SO_EE_ORIGIN_ICMP, 11, 0)), std::nullopt);
    EXPECT_EQ(queued(kSentRequest, errorRecord(SO_EE_ORIGIN_ICMP6, 129, 0)), std::nullopt);
    EXPECT_EQ(queued(kSentRequest, errorRecord(SO_EE_ORIGIN_ICMP6, 135, 0)), std::nullopt);
    for (std::size_t size = 0; size < 8; ++size)
        EXPECT_EQ(queued(truncated(kSentRequest, size), record), std::nullopt) << size;
    for (std::size_t size = 0; size < sizeof(sock_extended_err); ++size)
        EXPECT_EQ(queued(kSentRequest, truncated(record, size)), std::nullopt) << size;
}

}  // namespace
}  // namespace uvv
