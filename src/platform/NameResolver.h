#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace uvv {

// Four IPv4 address bytes in network order.
using Ipv4Bytes = std::array<std::uint8_t, 4>;

// The platform's host resolver (IPv4 only). Calls block; callers run them through runBlocking.
class NameResolver {
public:
    virtual ~NameResolver() = default;
    // First IPv4 address of the host, or nothing when the resolver knows no such host.
    // Dotted-decimal text resolves to itself.
    virtual std::optional<Ipv4Bytes> hostByName(const QString& host) = 0;
    // Primary name of the host at the address (possibly empty), or nothing when there is none.
    virtual std::optional<QString> hostByAddr(const Ipv4Bytes& address) = 0;
};

}  // namespace uvv
