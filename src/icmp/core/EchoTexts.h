#pragma once

#include "platform/IcmpService.h"

#include <QString>

#include <cstdint>

namespace uvv {

// The "MS" column text of a round trip: milliseconds with two decimals below 10 ms ("0.05"), so
// that a LAN reply does not read 0, and whole milliseconds (rounded down) from 10 ms on.
QString RoundTripText(std::int64_t microseconds);

// Milliseconds with one decimal ("12.3") of a time in microseconds, for statistics.
QString MillisecondsText(double microseconds);

// A percentage with at most one decimal, a whole number without one ("0", "33.3", "100").
QString PercentText(double percent);

// The whole milliseconds ResponseTimeIcon takes, of a round trip in microseconds.
std::int32_t IconMilliseconds(std::int64_t microseconds);

// True when the answer is a destination-unreachable message (ICMP type 3, ICMPv6 type 1).
bool IsDestinationUnreachable(const EchoReply& reply);

// What a destination-unreachable answer says, in title case: "Network Unreachable", "Host
// Unreachable", "Protocol Unreachable", "Port Unreachable", "Communication Prohibited",
// "Fragmentation Needed" or "Source Route Failed"; empty text for any other answer.
QString UnreachableText(const EchoReply& reply);

}  // namespace uvv
