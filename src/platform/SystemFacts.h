#pragma once

#include "platform/NameResolver.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace uvv {

// What kind of link an interface is, as far as the connection description cares.
enum class LinkKind { Other, Ethernet, PointToPoint };

// One network interface of the machine.
struct NetworkInterface {
    unsigned index = 0;          // the kernel's interface index
    QString name;                // "eth0"
    bool loopback = false;
    bool running = false;        // the link is up and carries traffic
    LinkKind kind = LinkKind::Other;
    QByteArray hardwareAddress;  // link-layer address; empty when the link has none
    QList<Ipv4Bytes> ipv4;       // its IPv4 addresses, in the order the system lists them
};

// The machine's interfaces in index order, or the system error number that stopped the listing.
struct InterfaceList {
    std::vector<NetworkInterface> interfaces;
    int error = 0;
};

// Memory counts in bytes; each is absent when the system did not give it.
struct MemoryFacts {
    std::optional<std::uint64_t> total;
    std::optional<std::uint64_t> available;
    std::optional<std::uint64_t> swapTotal;
    std::optional<std::uint64_t> swapFree;
};

// Facts about the local machine for the localhost information report, the adapter list and DNS
// server discovery. A fact that cannot be read is the empty text, an absent value or 0.
class SystemFacts {
public:
    virtual ~SystemFacts() = default;
    // The host name as the socket layer reports it (gethostname).
    virtual QString hostName() = 0;
    // The machine's node name (uname).
    virtual QString computerName() = 0;
    virtual QString userName() = 0;
    // Operating system name and version, e.g. "Debian GNU/Linux 12 (bookworm)".
    virtual QString osName() = 0;
    // The distribution's build identifier, when it names one.
    virtual QString osBuildId() = 0;
    virtual QString kernelRelease() = 0;
    virtual MemoryFacts memory() = 0;
    virtual std::optional<std::uint64_t> uptimeMilliseconds() = 0;
    // The processor's model name; the empty text when the processor list names none, nothing
    // when the list cannot be read.
    virtual std::optional<QString> processorName() = 0;
    // Processors online; 0 when unknown.
    virtual int processorCount() = 0;
    virtual InterfaceList networkInterfaces() = 0;
    // The interface the default route leaves by, or the empty text when there is no default route.
    virtual QString defaultRouteInterface() = 0;
    // True when a web proxy is configured for the user's session.
    virtual bool proxyConfigured() = 0;
    // Text of the resolver configuration file (static name servers).
    virtual QString resolverConfigText() = 0;
    // Name servers handed out by DHCP, as the network manager keeps them, in order.
    virtual QStringList dhcpNameServers() = 0;
};

}  // namespace uvv
