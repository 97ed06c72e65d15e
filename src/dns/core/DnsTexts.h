#pragma once

#include <QString>

#include <cstdint>

namespace uvv {

// The canonical dotted-decimal form of the IPv4 address written in the text, or the empty text:
// every character but digits and dots is dropped first, so "a1.b2.c3.d4" gives "1.2.3.4".
QString CanonicalIPv4Text(const QString& text);

// The message text of a DnsResolver::LastError value.
QString QueryErrorText(std::int32_t code);

// The message text of a DNS response code.
QString RcodeText(int code);

}  // namespace uvv
