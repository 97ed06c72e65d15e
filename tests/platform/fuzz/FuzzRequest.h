#pragma once

#include "platform/IcmpPackets.h"
#include "platform/Icmpv6Packets.h"

#include <cstdint>
#include <cstdlib>
#include <span>

// The request every ICMP fuzz target decodes against; the seed corpora are built around it.
namespace uvv::fuzz {

inline constexpr EchoRequestId kRequest{0x1234, 7};
inline constexpr std::uint8_t kPayloadBytes[] = {'P', 'I', 'N', 'G'};
inline constexpr std::span<const std::uint8_t> kPayload(kPayloadBytes);
inline constexpr std::uint32_t kTarget = 0x0204'12C6;  // 198.18.4.2 in network order
// fd00:4::2 and the sender of the IPv6 fixtures, fd00:2::1.
inline constexpr Ipv6Bytes kTarget6{0xfd, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
inline constexpr Ipv6Bytes kSender6{0xfd, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

// A decoded echo reply carries exactly the payload of the request.
inline void checkOutcome(const std::optional<EchoPacketOutcome>& outcome) {
    if (!outcome) return;
    if (outcome->status == 0 && outcome->dataSize != kPayload.size()) std::abort();
    if (outcome->status != 0 && outcome->dataSize != 0) std::abort();
}

// The same for an ICMPv6 outcome.
inline void checkOutcome(const std::optional<Echo6PacketOutcome>& outcome) {
    if (!outcome) return;
    if (outcome->status == 0 && (outcome->dataSize != kPayload.size() || outcome->type != 129))
        std::abort();
    if (outcome->status != 0 && outcome->dataSize != 0) std::abort();
}

}  // namespace uvv::fuzz
