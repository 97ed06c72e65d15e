#pragma once

#include "IcmpPackets.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace uvv {

// The ICMPv6 packets of an echo exchange as bytes: the request we send, and the decoders of what
// comes back (a datagram socket's reply, a raw socket's message, an error from the socket's error
// queue). Unlike IPv4, neither socket kind hands us the IP header, the kernel checks every
// ICMPv6 checksum before it passes a message on, and it fills in the request's checksum, since
// that covers the addresses of both ends. The decoders only read the bytes they are given and
// accept nothing that does not answer the very request described by EchoRequestId.

// Sixteen IPv6 address bytes, network order.
using Ipv6Bytes = std::array<std::uint8_t, 16>;

// What a received ICMPv6 message says about the request: the echo status (0 for the echo reply,
// else the status of the error), the node that sent it, the number of echoed data bytes (0 for
// errors), and the ICMPv6 type and code of the message.
struct Echo6PacketOutcome {
    std::int32_t status = 0;
    Ipv6Bytes from{};
    std::uint16_t dataSize = 0;
    std::uint8_t type = 0;
    std::uint8_t code = 0;

    bool operator==(const Echo6PacketOutcome&) const = default;
};

// An ICMPv6 echo request message (type 128), checksum left zero for the kernel to fill in.
std::vector<std::uint8_t> BuildEcho6Request(const EchoRequestId& request,
                                            std::span<const std::uint8_t> payload);

// The status of an ICMPv6 error message of `type` and `code`: destination unreachable, packet too
// big, time exceeded and parameter problem end an exchange; nothing for any other type.
std::optional<std::int32_t> Icmpv6ErrorStatus(std::uint8_t type, std::uint8_t code);

// A message read from an ICMPv6 datagram socket, sent by `source`. Only an echo reply to
// `request` carrying `payload` counts.
std::optional<Echo6PacketOutcome> DecodeDatagram6Reply(std::span<const std::uint8_t> message,
                                                       const Ipv6Bytes& source,
                                                       const EchoRequestId& request,
                                                       std::span<const std::uint8_t> payload);

// A message read from a raw ICMPv6 socket, sent by `source`: an echo reply to `request` carrying
// `payload`, or an ICMPv6 error that quotes `request` sent to `destination` (the quote starts with
// the IPv6 header of our request).
std::optional<Echo6PacketOutcome> DecodeRaw6Packet(std::span<const std::uint8_t> message,
                                                   const Ipv6Bytes& source,
                                                   const Ipv6Bytes& destination,
                                                   const EchoRequestId& request,
                                                   std::span<const std::uint8_t> payload);

// An IPV6_RECVERR message read from an ICMPv6 datagram socket's error queue: `quoted` is the data
// read (the request the error is about, ICMPv6 header first), `errorData` the data of the control
// message (struct sock_extended_err, then the offender's struct sockaddr_in6), `original` the
// destination the failed packet was sent to when the message names one.
std::optional<Echo6PacketOutcome> DecodeQueued6Error(std::span<const std::uint8_t> quoted,
                                                     std::span<const std::uint8_t> errorData,
                                                     const std::optional<Ipv6Bytes>& original,
                                                     const Ipv6Bytes& destination,
                                                     const EchoRequestId& request);

}  // namespace uvv
