#pragma once

#include "NameResolver.h"

namespace uvv {

// getaddrinfo (AF_UNSPEC, the system's order) and getnameinfo (NI_NAMEREQD); both are
// thread-safe.
class LinuxNameResolver : public NameResolver {
public:
    QList<QHostAddress> addressesOf(const QString& host) override;
    std::optional<QString> nameOf(const QHostAddress& address) override;
};

}  // namespace uvv
