#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace uvv {

// The IPv4 ICMP packets of an echo exchange as bytes: the request we send, and the decoders of
// what comes back (a ping socket's reply, a raw socket's packet with its IP header, an error from
// the socket's error queue). The decoders only read the bytes they are given and accept nothing
// that does not answer the very request described by EchoRequestId.

// Identifier and sequence number of one echo request, host order.
struct EchoRequestId {
    std::uint16_t identifier = 0;
    std::uint16_t sequence = 0;
};

// What a received packet says about the request: the echo status (0 for the echo reply, else the
// ICMP status code of the error), the address of the node that sent it (network order), the
// number of echoed data bytes (0 for errors), and the ICMP type and code of the message (both 0
// for the echo reply).
struct EchoPacketOutcome {
    std::int32_t status = 0;
    std::uint32_t from = 0;
    std::uint16_t dataSize = 0;
    std::uint8_t type = 0;
    std::uint8_t code = 0;

    bool operator==(const EchoPacketOutcome&) const = default;
};

// Internet checksum (RFC 1071) of the bytes, as the 16-bit value to store big-endian; a message
// that carries its correct checksum sums to 0.
std::uint16_t InternetChecksum(std::span<const std::uint8_t> bytes);

// An echo message of `type` (ICMP or ICMPv6 header and payload) to or from `request`, checksum 0.
std::vector<std::uint8_t> BuildEchoMessage(std::uint8_t type, const EchoRequestId& request,
                                           std::span<const std::uint8_t> payload);

// True when the ICMP (or ICMPv6) message is an echo message of `type` with the identifier and
// sequence of `request`.
bool IsEchoMessage(std::span<const std::uint8_t> icmp, std::uint8_t type,
                   const EchoRequestId& request);

// The number of echoed data bytes when the message is the echo reply of `replyType` (code 0) to
// `request` carrying exactly `payload`; nothing otherwise.
std::optional<std::uint16_t> EchoReplyDataSize(std::span<const std::uint8_t> icmp,
                                               std::uint8_t replyType, const EchoRequestId& request,
                                               std::span<const std::uint8_t> payload);

// An echo request message (ICMP header and payload, checksum filled in).
std::vector<std::uint8_t> BuildEchoRequest(const EchoRequestId& request,
                                           std::span<const std::uint8_t> payload);

// The status of an ICMP error message of `type` and `code`, or nothing for a type that does not
// end an exchange (destination unreachable, time exceeded, parameter problem, source quench).
std::optional<std::int32_t> IcmpErrorStatus(std::uint8_t type, std::uint8_t code);

// The echo status of a system error (errno) that a send or the error queue reports.
std::int32_t IcmpStatusOfSystemError(int error);

// A packet read from a ping (IPPROTO_ICMP datagram) socket: the ICMP message without IP header,
// sent by `source` (network order). Only an echo reply to `request` carrying `payload` counts.
std::optional<EchoPacketOutcome> DecodeDatagramReply(std::span<const std::uint8_t> message,
                                                     std::uint32_t source,
                                                     const EchoRequestId& request,
                                                     std::span<const std::uint8_t> payload);

// A packet read from a raw ICMP socket, IPv4 header first. An echo reply to `request` carrying
// `payload`, or an ICMP error that quotes `request` sent to `destination` (network order).
std::optional<EchoPacketOutcome> DecodeRawPacket(std::span<const std::uint8_t> packet,
                                                 std::uint32_t destination,
                                                 const EchoRequestId& request,
                                                 std::span<const std::uint8_t> payload);

// An IP_RECVERR message read from a ping socket's error queue: `quoted` is the data read (the
// request the error is about, ICMP header first), `errorData` the data of the IP_RECVERR control
// message (struct sock_extended_err, then the offender's struct sockaddr_in), `original` the
// destination the failed packet was sent to when the message names one (network order).
std::optional<EchoPacketOutcome> DecodeQueuedError(std::span<const std::uint8_t> quoted,
                                                   std::span<const std::uint8_t> errorData,
                                                   std::optional<std::uint32_t> original,
                                                   std::uint32_t destination,
                                                   const EchoRequestId& request);

}  // namespace uvv
