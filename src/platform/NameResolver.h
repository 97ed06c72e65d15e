#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace uvv {

// Four IPv4 address bytes in network order.
using Ipv4Bytes = std::array<std::uint8_t, 4>;

// The platform's host resolver, IPv4 and IPv6. Calls block; callers run them off the UI thread
// (RunOffThread).
class NameResolver {
public:
    virtual ~NameResolver() = default;
    // Every address of the host, both families, in the system's order (RFC 6724); empty when the
    // resolver knows no such host. An address literal (ParseAddress) gives itself.
    virtual QList<QHostAddress> addressesOf(const QString& host) = 0;
    // Primary name of the host at the address (possibly empty), or nothing when there is none.
    virtual std::optional<QString> nameOf(const QHostAddress& address) = 0;
};

// The first IPv4 address among `addresses`, for the tools that speak IPv4 only.
std::optional<QHostAddress> FirstIpv4(const QList<QHostAddress>& addresses);

}  // namespace uvv
