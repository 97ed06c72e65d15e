#pragma once

#include <QHostAddress>
#include <QString>

#include <optional>

#include <sys/socket.h>

namespace uvv {

// An address as typed: IPv4 text read as inet_addr(3) reads it (one to four parts, decimal,
// octal or hexadecimal, up to the first blank; 255.255.255.255 is no address), or an IPv6
// literal, bare or in brackets, with an optional zone ("fe80::1%eth0"). Nothing otherwise.
std::optional<QHostAddress> ParseAddress(const QString& text);

// The address as text: dotted decimal for IPv4, RFC 5952 for IPv6 (lower case, the longest run
// of zero groups as "::"), the zone after "%"; the empty text for no address.
QString AddressText(const QHostAddress& address);

// The address of four IPv4 bytes in network order.
QHostAddress Ipv4Address(std::uint32_t networkOrder);

// The name a reverse (PTR) query asks for: 3.2.1.10.in-addr.arpa for 10.1.2.3, the nibbles of an
// IPv6 address in reverse under ip6.arpa (RFC 3596); the empty text for no address.
QString ReverseName(const QHostAddress& address);

// The socket address of `address` and `port` (host order) in `storage`; its length, or 0 for no
// address. A zone names the interface of a link-local IPv6 address.
socklen_t SocketAddress(const QHostAddress& address, std::uint16_t port, sockaddr_storage& storage);

}  // namespace uvv
