#pragma once

#include "SystemFacts.h"

#include <QDBusConnection>

namespace uvv {

// Where LinuxSystemFacts reads its files; tests point these at temporary files.
struct LinuxSystemFactsPaths {
    QString osRelease = QStringLiteral("/etc/os-release");
    // Read when the first one is missing, as os-release(5) says.
    QString osReleaseFallback = QStringLiteral("/usr/lib/os-release");
    QString memInfo = QStringLiteral("/proc/meminfo");
    QString uptime = QStringLiteral("/proc/uptime");
    QString cpuInfo = QStringLiteral("/proc/cpuinfo");
    QString routes = QStringLiteral("/proc/net/route");
    QString ipv6Routes = QStringLiteral("/proc/net/ipv6_route");
    // Each interface's operstate and speed files.
    QString sysClassNet = QStringLiteral("/sys/class/net");
    QString resolverConfig = QStringLiteral("/etc/resolv.conf");
    // NetworkManager's lease files (*.lease, dhclient or internal format).
    QString networkManagerLeases = QStringLiteral("/var/lib/NetworkManager");
    // dhclient's lease files (dhclient*.leases).
    QString dhclientLeases = QStringLiteral("/var/lib/dhcp");
    // systemd-networkd's lease files (every file, DNS= lines).
    QString networkdLeases = QStringLiteral("/run/systemd/netif/leases");
};

// System facts from the Linux calls and files. Every fact that cannot be read gives the empty
// text, an absent value or 0.
class LinuxSystemFacts : public SystemFacts {
public:
    // Asks the system bus's time and date service.
    explicit LinuxSystemFacts(LinuxSystemFactsPaths paths = {});
    // Asks `service` on `bus` for the clock's synchronisation (tests run one of their own).
    LinuxSystemFacts(LinuxSystemFactsPaths paths, const QDBusConnection& bus, QString service);

    QString hostName() override;
    QString computerName() override;
    QString userName() override;
    QString osName() override;
    QString kernelRelease() override;
    QString machine() override;
    MemoryFacts memory() override;
    std::optional<std::uint64_t> uptimeMilliseconds() override;
    std::optional<QString> processorName() override;
    int processorCount() override;
    InterfaceList networkInterfaces() override;
    QString defaultRouteInterface() override;
    QList<DefaultGateway> defaultGateways() override;
    std::optional<TimeSyncFacts> timeSynchronisation() override;
    QString timeZone() override;
    bool proxyConfigured() override;
    QString resolverConfigText() override;
    QStringList dhcpNameServers() override;

    // The name servers of one lease file's text: dhclient's "option domain-name-servers a, b;"
    // (the last such line, the newest lease) or a "DNS=a b" line.
    static QStringList leaseNameServers(const QString& leaseText);
    // The memory counts of a /proc/meminfo text, each read by its key.
    static MemoryFacts memInfoFacts(const QString& memInfoText);
    // The model name of a /proc/cpuinfo text (the first entry that names one), or the empty text.
    static QString cpuInfoModel(const QString& cpuInfoText);
    // The interface of the up default route with the lowest metric in a /proc/net/route text, or
    // the empty text.
    static QString defaultRouteOf(const QString& routeText);
    // The next hops of the up default routes of a /proc/net/route text and a /proc/net/ipv6_route
    // text (rejecting routes and the loopback left out): IPv4 ones first, each family by metric.
    static QList<DefaultGateway> defaultGatewaysOf(const QString& routeText,
                                                   const QString& ipv6RouteText);

private:
    QString osReleaseValue(QLatin1String key);
    // The operstate and speed of the interface from its /sys/class/net folder.
    void readLinkFacts(NetworkInterface& link) const;

    LinuxSystemFactsPaths paths_;
    // The bus of the time and date service; none: the system bus.
    std::optional<QDBusConnection> bus_;
    QString timeDateService_ = QStringLiteral("org.freedesktop.timedate1");
};

}  // namespace uvv
