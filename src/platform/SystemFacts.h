#pragma once

#include "platform/NameResolver.h"

#include <QByteArray>
#include <QHostAddress>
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
    // Its IPv6 addresses in the order the system lists them; a link-local one carries the
    // interface as its zone.
    QList<QHostAddress> ipv6;
    // The kernel's operational state of the link ("up", "down", "dormant", ...); empty when it
    // cannot be read.
    QString operState;
    // The link's speed in Mb/s, when the driver reports one.
    std::optional<int> speedMbps;
};

// A default route's next hop and the interface it leaves by.
struct DefaultGateway {
    QHostAddress address;  // a link-local IPv6 one carries the interface as its zone
    QString interfaceName;
    bool operator==(const DefaultGateway&) const = default;
};

// What the time and date service says of the clock's synchronisation.
struct TimeSyncFacts {
    bool synchronised = false;  // the clock is synchronised to a time source
    bool ntpEnabled = false;    // the network time service is enabled
    bool ntpAvailable = false;  // a network time service is installed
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
    // The kernel's release ("6.1.0-18-amd64") and the machine's hardware name ("x86_64").
    virtual QString kernelRelease() = 0;
    virtual QString machine() = 0;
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
    // The next hops of the default routes: IPv4 ones first, then IPv6, each family in the
    // kernel's order.
    virtual QList<DefaultGateway> defaultGateways() = 0;
    // The clock's synchronisation as the time and date service reports it; nothing when the
    // service cannot be asked. Blocks up to a few seconds: call it off the UI thread.
    virtual std::optional<TimeSyncFacts> timeSynchronisation() = 0;
    // The time zone's name ("Europe/Berlin"); empty when unknown.
    virtual QString timeZone() = 0;
    // True when a web proxy is configured for the user's session.
    virtual bool proxyConfigured() = 0;
    // Text of the resolver configuration file (static name servers).
    virtual QString resolverConfigText() = 0;
    // Name servers handed out by DHCP, as the network manager keeps them, in order.
    virtual QStringList dhcpNameServers() = 0;
};

}  // namespace uvv
