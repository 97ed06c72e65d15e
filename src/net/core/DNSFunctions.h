#pragma once

#include "platform/NameResolver.h"

#include <QHostAddress>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

#include <qcoro/qcorotask.h>

namespace uvv {

class Shell;

// The numeric form of "not an address"; also the value of the text 255.255.255.255.
inline constexpr std::uint32_t kInvalidAddress = 0xFFFFFFFFu;

// inet_addr(3): the text (up to a NUL character) as a 32-bit address in network byte order, or
// kInvalidAddress. The C library's rules apply: one to four parts, each decimal, octal (leading 0)
// or hexadecimal (leading 0x), the last part filling the remaining bytes ("10.1" is 10.0.0.1);
// parsing stops at the first blank. The all-ones result is never an address.
std::uint32_t InetAddr(const QString& text);

// Dotted decimal text of four address bytes in network order ("10.0.0.1").
QString IPBytesToText(const Ipv4Bytes& bytes);
// The same for a 32-bit address in network byte order.
QString IPBytesToText(std::uint32_t networkOrderAddress);

// The look-ups below run off the UI thread and are waited for with the window answering; Stop
// ends the wait at once, and the look-up then reads as failed. Addresses are IPv4 or IPv6
// (ParseAddress reads a typed one, AddressText writes one).

// Every address of the host name or address text, both families, in the system's order; empty
// when the resolver knows no such host. Shows no message.
QCoro::Task<QList<QHostAddress>> LookUpAddresses(Shell& shell, QString host);

// The first address of the host name or address text, as text (dotted for IPv4, RFC 5952 for
// IPv6); empty text when the resolver knows no such host. Shows no message.
QCoro::Task<QString> GetIPFromHostName(Shell& shell, QString host);

// Primary name of the host at the address text, or empty text. Tells the user, in a message box,
// when the text is not an address or the address has no name.
QCoro::Task<QString> GetHostNameFromIP(Shell& shell, QString address);

// Quiet reverse lookup: the name, "Not Found" when the text is not an address or has no name, or
// empty text when the resolver gives an empty name. Never shows a message.
QCoro::Task<QString> LookupHostName(Shell& shell, QString address);

// The address of an address text, or of a host name through the resolver (its first address);
// nothing when neither works.
QCoro::Task<std::optional<QHostAddress>> GetHostAddress(Shell& shell, QString host);

}  // namespace uvv
