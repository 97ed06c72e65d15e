#include "Icmpv6Packets.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <linux/errqueue.h>

#include <ctime>

#include <algorithm>
#include <cstring>

namespace uvv {

namespace {

constexpr std::uint8_t kDestinationUnreachable = 1;
constexpr std::uint8_t kPacketTooBig = 2;
constexpr std::uint8_t kTimeExceeded = 3;
constexpr std::uint8_t kParameterProblem = 4;
constexpr std::uint8_t kEchoRequest = 128;
constexpr std::uint8_t kEchoReply = 129;
constexpr std::uint8_t kNextHeaderIcmpv6 = 58;

constexpr std::size_t kIcmpHeaderSize = 8;
constexpr std::size_t kIpv6HeaderSize = 40;
constexpr std::size_t kDestinationOffset = 24;

constexpr std::int32_t kStatusSuccess = 0;
constexpr std::int32_t kStatusNetUnreachable = 11002;
constexpr std::int32_t kStatusHostUnreachable = 11003;
constexpr std::int32_t kStatusProtocolUnreachable = 11004;
constexpr std::int32_t kStatusPortUnreachable = 11005;
constexpr std::int32_t kStatusPacketTooBig = 11009;
constexpr std::int32_t kStatusBadRoute = 11012;
constexpr std::int32_t kStatusTtlExpiredTransit = 11013;
constexpr std::int32_t kStatusTtlExpiredReassembly = 11014;
constexpr std::int32_t kStatusParameterProblem = 11015;

// True when the ICMPv6 message is our echo request (identifier and sequence).
bool isOurRequest(std::span<const std::uint8_t> icmp, const EchoRequestId& request) {
    return IsEchoMessage(icmp, kEchoRequest, request);
}

std::optional<Echo6PacketOutcome> echoReplyOutcome(std::span<const std::uint8_t> icmp,
                                                   const Ipv6Bytes& source,
                                                   const EchoRequestId& request,
                                                   std::span<const std::uint8_t> payload) {
    const std::optional<std::uint16_t> size = EchoReplyDataSize(icmp, kEchoReply, request, payload);
    if (!size) return std::nullopt;
    return Echo6PacketOutcome{kStatusSuccess, source, *size, kEchoReply, 0};
}

}  // namespace

std::vector<std::uint8_t> BuildEcho6Request(const EchoRequestId& request,
                                            std::span<const std::uint8_t> payload) {
    // The kernel fills in the ICMPv6 checksum, which covers the IPv6 pseudo-header.
    return BuildEchoMessage(kEchoRequest, request, payload);
}

std::optional<std::int32_t> Icmpv6ErrorStatus(std::uint8_t type, std::uint8_t code) {
    switch (type) {
        case kDestinationUnreachable:
            switch (code) {
                case 0: case 6: return kStatusNetUnreachable;  // no route, reject route
                case 4: return kStatusPortUnreachable;
                case 7: return kStatusBadRoute;  // error in the source routing header
                default: return kStatusHostUnreachable;
            }
        case kPacketTooBig: return kStatusPacketTooBig;
        case kTimeExceeded:
            return code == 1 ? kStatusTtlExpiredReassembly : kStatusTtlExpiredTransit;
        case kParameterProblem:
            // Code 1, an unrecognised next header, is IPv6's "protocol unreachable".
            return code == 1 ? kStatusProtocolUnreachable : kStatusParameterProblem;
        default: return std::nullopt;
    }
}

std::optional<Echo6PacketOutcome> DecodeDatagram6Reply(std::span<const std::uint8_t> message,
                                                       const Ipv6Bytes& source,
                                                       const EchoRequestId& request,
                                                       std::span<const std::uint8_t> payload) {
    // The kernel passes on echo replies only; errors arrive through the error queue.
    return echoReplyOutcome(message, source, request, payload);
}

std::optional<Echo6PacketOutcome> DecodeRaw6Packet(std::span<const std::uint8_t> message,
                                                   const Ipv6Bytes& source,
                                                   const Ipv6Bytes& destination,
                                                   const EchoRequestId& request,
                                                   std::span<const std::uint8_t> payload) {
    if (message.size() < kIcmpHeaderSize) return std::nullopt;
    if (message[0] == kEchoReply) return echoReplyOutcome(message, source, request, payload);
    const std::optional<std::int32_t> status = Icmpv6ErrorStatus(message[0], message[1]);
    if (!status) return std::nullopt;
    // The error quotes as much of the packet that caused it as fits: its IPv6 header first.
    const std::span<const std::uint8_t> quoted = message.subspan(kIcmpHeaderSize);
    if (quoted.size() < kIpv6HeaderSize + kIcmpHeaderSize || (quoted[0] >> 4) != 6 ||
        quoted[6] != kNextHeaderIcmpv6 ||
        !std::equal(destination.begin(), destination.end(), quoted.begin() + kDestinationOffset) ||
        !isOurRequest(quoted.subspan(kIpv6HeaderSize), request))
        return std::nullopt;
    return Echo6PacketOutcome{*status, source, 0, message[0], message[1]};
}

std::optional<Echo6PacketOutcome> DecodeQueued6Error(std::span<const std::uint8_t> quoted,
                                                     std::span<const std::uint8_t> errorData,
                                                     const std::optional<Ipv6Bytes>& original,
                                                     const Ipv6Bytes& destination,
                                                     const EchoRequestId& request) {
    if (errorData.size() < sizeof(sock_extended_err)) return std::nullopt;
    sock_extended_err error{};
    std::memcpy(&error, errorData.data(), sizeof error);
    if (!isOurRequest(quoted, request)) return std::nullopt;
    if (original && *original != destination) return std::nullopt;
    if (error.ee_origin == SO_EE_ORIGIN_LOCAL)
        return Echo6PacketOutcome{IcmpStatusOfSystemError(int(error.ee_errno)), {}, 0, 0, 0};
    if (error.ee_origin != SO_EE_ORIGIN_ICMP6) return std::nullopt;
    const std::optional<std::int32_t> status = Icmpv6ErrorStatus(error.ee_type, error.ee_code);
    if (!status) return std::nullopt;
    // The node that sent the error follows the error record when the kernel knows it.
    Ipv6Bytes from{};
    if (errorData.size() >= sizeof(sock_extended_err) + sizeof(sockaddr_in6)) {
        sockaddr_in6 offender{};
        std::memcpy(&offender, errorData.data() + sizeof(sock_extended_err), sizeof offender);
        if (offender.sin6_family == AF_INET6)
            std::memcpy(from.data(), offender.sin6_addr.s6_addr, from.size());
    }
    return Echo6PacketOutcome{*status, from, 0, error.ee_type, error.ee_code};
}

}  // namespace uvv
