#include "EchoTexts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace uvv {

namespace {

constexpr std::uint8_t kIcmpDestinationUnreachable = 3;
constexpr std::uint8_t kIcmpv6DestinationUnreachable = 1;

QString ipv4UnreachableText(std::uint8_t code) {
    switch (code) {
        case 0: case 6: case 11: return QStringLiteral("Network Unreachable");
        case 2: return QStringLiteral("Protocol Unreachable");
        case 3: return QStringLiteral("Port Unreachable");
        case 4: return QStringLiteral("Fragmentation Needed");
        case 5: return QStringLiteral("Source Route Failed");
        case 9: case 10: case 13: case 14: case 15: return QStringLiteral("Communication Prohibited");
        default: return QStringLiteral("Host Unreachable");
    }
}

QString ipv6UnreachableText(std::uint8_t code) {
    switch (code) {
        case 0: return QStringLiteral("Network Unreachable");
        case 1: case 5: case 6: return QStringLiteral("Communication Prohibited");
        case 4: return QStringLiteral("Port Unreachable");
        case 7: return QStringLiteral("Source Route Failed");
        default: return QStringLiteral("Host Unreachable");
    }
}

}  // namespace

QString RoundTripText(std::int64_t microseconds) {
    if (microseconds < 0) microseconds = 0;
    if (microseconds < 10000) return QString::number(double(microseconds) / 1000.0, 'f', 2);
    return QString::number(microseconds / 1000);
}

QString MillisecondsText(double microseconds) {
    return QString::number(microseconds / 1000.0, 'f', 1);
}

QString PercentText(double percent) {
    const double tenths = std::round(percent * 10.0) / 10.0;
    if (tenths == std::floor(tenths)) return QString::number(static_cast<long long>(tenths));
    return QString::number(tenths, 'f', 1);
}

std::int32_t IconMilliseconds(std::int64_t microseconds) {
    const std::int64_t ms = std::max<std::int64_t>(microseconds, 0) / 1000;
    return static_cast<std::int32_t>(std::min<std::int64_t>(ms, std::numeric_limits<std::int32_t>::max()));
}

bool IsDestinationUnreachable(const EchoReply& reply) {
    if (!reply.answered()) return false;
    return reply.Address.protocol() == QAbstractSocket::IPv6Protocol
               ? reply.IcmpType == kIcmpv6DestinationUnreachable
               : reply.IcmpType == kIcmpDestinationUnreachable;
}

QString UnreachableText(const EchoReply& reply) {
    if (!IsDestinationUnreachable(reply)) return {};
    return reply.Address.protocol() == QAbstractSocket::IPv6Protocol
               ? ipv6UnreachableText(reply.IcmpCode)
               : ipv4UnreachableText(reply.IcmpCode);
}

}  // namespace uvv
