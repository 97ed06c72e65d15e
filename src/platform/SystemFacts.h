#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace uvv {

// Facts about the local machine for the localhost information report and DNS server discovery.
class SystemFacts {
public:
    virtual ~SystemFacts() = default;
    virtual QString hostName() = 0;
    virtual QString userName() = 0;
    // Operating system name and version, e.g. "Debian GNU/Linux 12 (bookworm)".
    virtual QString osName() = 0;
    virtual QString kernelRelease() = 0;
    virtual std::uint64_t totalMemoryBytes() = 0;
    virtual std::uint64_t availableMemoryBytes() = 0;
    virtual std::uint64_t uptimeMilliseconds() = 0;
    // Text of the resolver configuration file (static name servers).
    virtual QString resolverConfigText() = 0;
    // Name servers handed out by DHCP, as the network manager keeps them, in order.
    virtual QStringList dhcpNameServers() = 0;
};

}  // namespace uvv
