#include "IcmpPackets.h"

#include "net/errors/SocketErrors.h"

#include <linux/errqueue.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace uvv {

namespace {

constexpr std::uint8_t kEchoReply = 0;
constexpr std::uint8_t kDestinationUnreachable = 3;
constexpr std::uint8_t kSourceQuench = 4;
constexpr std::uint8_t kEchoRequest = 8;
constexpr std::uint8_t kTimeExceeded = 11;
constexpr std::uint8_t kParameterProblem = 12;
constexpr std::uint8_t kProtocolIcmp = 1;

constexpr std::size_t kIcmpHeaderSize = 8;
constexpr std::size_t kMinIpHeaderSize = 20;

constexpr std::int32_t kStatusSuccess = 0;
constexpr std::int32_t kStatusNetUnreachable = 11002;
constexpr std::int32_t kStatusHostUnreachable = 11003;
constexpr std::int32_t kStatusProtocolUnreachable = 11004;
constexpr std::int32_t kStatusPortUnreachable = 11005;
constexpr std::int32_t kStatusNoResources = 11006;
constexpr std::int32_t kStatusPacketTooBig = 11009;
constexpr std::int32_t kStatusBadRequest = 11011;
constexpr std::int32_t kStatusBadRoute = 11012;
constexpr std::int32_t kStatusTtlExpiredTransit = 11013;
constexpr std::int32_t kStatusTtlExpiredReassembly = 11014;
constexpr std::int32_t kStatusParameterProblem = 11015;
constexpr std::int32_t kStatusSourceQuench = 11016;
constexpr std::int32_t kStatusBadDestination = 11018;
constexpr std::int32_t kStatusGeneralFailure = 11050;

std::uint16_t readBigEndian16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

std::uint32_t readNetworkOrder32(const std::uint8_t* bytes) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, 4);
    return value;
}

// True when the ICMP message is our echo request (identifier and sequence).
bool isOurRequest(std::span<const std::uint8_t> icmp, const EchoRequestId& request) {
    return IsEchoMessage(icmp, kEchoRequest, request);
}

// The IPv4 header length of a packet that starts with a plausible header carrying ICMP, or 0.
std::size_t icmpIpHeaderLength(std::span<const std::uint8_t> packet) {
    if (packet.size() < kMinIpHeaderSize || (packet[0] >> 4) != 4) return 0;
    const std::size_t headerLength = std::size_t(packet[0] & 0x0F) * 4;
    if (headerLength < kMinIpHeaderSize || packet.size() < headerLength + kIcmpHeaderSize ||
        packet[9] != kProtocolIcmp)
        return 0;
    return headerLength;
}

// An echo reply message to `request` with exactly `payload` as its data.
std::optional<EchoPacketOutcome> echoReplyOutcome(std::span<const std::uint8_t> icmp,
                                                  std::uint32_t source,
                                                  const EchoRequestId& request,
                                                  std::span<const std::uint8_t> payload) {
    const std::optional<std::uint16_t> size = EchoReplyDataSize(icmp, kEchoReply, request, payload);
    if (!size) return std::nullopt;
    return EchoPacketOutcome{kStatusSuccess, source, *size};
}

}  // namespace

std::uint16_t InternetChecksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t sum = 0;
    const std::size_t size = bytes.size();
    for (std::size_t i = 0; i + 1 < size; i += 2) sum += (std::uint32_t(bytes[i]) << 8) | bytes[i + 1];
    if (size % 2 != 0) sum += std::uint32_t(bytes[size - 1]) << 8;
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum & 0xFFFF);
}

std::vector<std::uint8_t> BuildEchoMessage(std::uint8_t type, const EchoRequestId& request,
                                           std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> packet(kIcmpHeaderSize + payload.size());
    packet[0] = type;
    packet[4] = static_cast<std::uint8_t>(request.identifier >> 8);
    packet[5] = static_cast<std::uint8_t>(request.identifier);
    packet[6] = static_cast<std::uint8_t>(request.sequence >> 8);
    packet[7] = static_cast<std::uint8_t>(request.sequence);
    if (!payload.empty()) std::memcpy(packet.data() + kIcmpHeaderSize, payload.data(), payload.size());
    return packet;
}

bool IsEchoMessage(std::span<const std::uint8_t> icmp, std::uint8_t type,
                   const EchoRequestId& request) {
    return icmp.size() >= kIcmpHeaderSize && icmp[0] == type &&
           readBigEndian16(icmp.data() + 4) == request.identifier &&
           readBigEndian16(icmp.data() + 6) == request.sequence;
}

std::optional<std::uint16_t> EchoReplyDataSize(std::span<const std::uint8_t> icmp,
                                               std::uint8_t replyType, const EchoRequestId& request,
                                               std::span<const std::uint8_t> payload) {
    if (!IsEchoMessage(icmp, replyType, request) || icmp[1] != 0) return std::nullopt;
    const std::span<const std::uint8_t> data = icmp.subspan(kIcmpHeaderSize);
    if (data.size() != payload.size() ||
        (!data.empty() && std::memcmp(data.data(), payload.data(), data.size()) != 0))
        return std::nullopt;
    return static_cast<std::uint16_t>(data.size());
}

std::vector<std::uint8_t> BuildEchoRequest(const EchoRequestId& request,
                                           std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> packet = BuildEchoMessage(kEchoRequest, request, payload);
    const std::uint16_t sum = InternetChecksum(packet);
    packet[2] = static_cast<std::uint8_t>(sum >> 8);
    packet[3] = static_cast<std::uint8_t>(sum);
    return packet;
}

std::optional<std::int32_t> IcmpErrorStatus(std::uint8_t type, std::uint8_t code) {
    switch (type) {
        case kDestinationUnreachable:
            switch (code) {
                case 0: case 6: case 9: case 11: return kStatusNetUnreachable;
                case 2: return kStatusProtocolUnreachable;
                case 3: return kStatusPortUnreachable;
                case 4: return kStatusPacketTooBig;
                case 5: return kStatusBadRoute;
                default: return kStatusHostUnreachable;
            }
        case kTimeExceeded:
            return code == 1 ? kStatusTtlExpiredReassembly : kStatusTtlExpiredTransit;
        case kParameterProblem: return kStatusParameterProblem;
        case kSourceQuench: return kStatusSourceQuench;
        default: return std::nullopt;
    }
}

std::int32_t IcmpStatusOfSystemError(int error) {
    switch (SocketErrorCode(error)) {
        case 10040: return kStatusPacketTooBig;                 // message too long
        case 10050: case 10051: return kStatusNetUnreachable;   // network down or unreachable
        case 10064: case 10065: return kStatusHostUnreachable;  // host down or unreachable
        case 10055: return kStatusNoResources;                  // no buffer space
        case 10013: return kStatusBadDestination;               // permission denied
        case 10022: return kStatusBadRequest;                   // invalid argument
        default: return kStatusGeneralFailure;
    }
}

std::optional<EchoPacketOutcome> DecodeDatagramReply(std::span<const std::uint8_t> message,
                                                     std::uint32_t source,
                                                     const EchoRequestId& request,
                                                     std::span<const std::uint8_t> payload) {
    // The kernel has checked the checksum and passes on echo replies only; errors arrive through
    // the error queue.
    return echoReplyOutcome(message, source, request, payload);
}

std::optional<EchoPacketOutcome> DecodeRawPacket(std::span<const std::uint8_t> packet,
                                                 std::uint32_t destination,
                                                 const EchoRequestId& request,
                                                 std::span<const std::uint8_t> payload) {
    // A raw socket sees every ICMP packet of the machine, IP header first, and the checksum is
    // ours to check.
    const std::size_t headerLength = icmpIpHeaderLength(packet);
    if (headerLength == 0) return std::nullopt;
    const std::size_t totalLength = readBigEndian16(packet.data() + 2);
    if (totalLength > packet.size() || totalLength < headerLength + kIcmpHeaderSize)
        return std::nullopt;
    const std::uint32_t source = readNetworkOrder32(packet.data() + 12);
    const std::span<const std::uint8_t> icmp = packet.subspan(headerLength, totalLength - headerLength);
    if (InternetChecksum(icmp) != 0) return std::nullopt;

    if (icmp[0] == kEchoReply) return echoReplyOutcome(icmp, source, request, payload);
    const std::optional<std::int32_t> status = IcmpErrorStatus(icmp[0], icmp[1]);
    if (!status) return std::nullopt;
    // The error quotes the IP header and the first 8 bytes of the packet that caused it.
    const std::span<const std::uint8_t> quoted = icmp.subspan(kIcmpHeaderSize);
    const std::size_t quotedHeader = icmpIpHeaderLength(quoted);
    if (quotedHeader == 0 || readNetworkOrder32(quoted.data() + 16) != destination ||
        !isOurRequest(quoted.subspan(quotedHeader), request))
        return std::nullopt;
    return EchoPacketOutcome{*status, source, 0, icmp[0], icmp[1]};
}

std::optional<EchoPacketOutcome> DecodeQueuedError(std::span<const std::uint8_t> quoted,
                                                   std::span<const std::uint8_t> errorData,
                                                   std::optional<std::uint32_t> original,
                                                   std::uint32_t destination,
                                                   const EchoRequestId& request) {
    if (errorData.size() < sizeof(sock_extended_err)) return std::nullopt;
    sock_extended_err error{};
    std::memcpy(&error, errorData.data(), sizeof error);
    if (!isOurRequest(quoted, request)) return std::nullopt;
    if (original && *original != destination) return std::nullopt;
    if (error.ee_origin == SO_EE_ORIGIN_LOCAL)
        return EchoPacketOutcome{IcmpStatusOfSystemError(int(error.ee_errno)), 0, 0, 0, 0};
    if (error.ee_origin != SO_EE_ORIGIN_ICMP) return std::nullopt;
    const std::optional<std::int32_t> status = IcmpErrorStatus(error.ee_type, error.ee_code);
    if (!status) return std::nullopt;
    // The node that sent the error follows the error record when the kernel knows it.
    std::uint32_t from = 0;
    if (errorData.size() >= sizeof(sock_extended_err) + sizeof(sockaddr_in)) {
        sockaddr_in offender{};
        std::memcpy(&offender, errorData.data() + sizeof(sock_extended_err), sizeof offender);
        if (offender.sin_family == AF_INET) from = offender.sin_addr.s_addr;
    }
    return EchoPacketOutcome{*status, from, 0, error.ee_type, error.ee_code};
}

}  // namespace uvv
