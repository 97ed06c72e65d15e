#pragma once

#include "NameResolver.h"

namespace uvv {

// getaddrinfo / getnameinfo, IPv4 only; both are thread-safe.
class LinuxNameResolver : public NameResolver {
public:
    std::optional<Ipv4Bytes> hostByName(const QString& host) override;
    std::optional<QString> hostByAddr(const Ipv4Bytes& address) override;
};

}  // namespace uvv
