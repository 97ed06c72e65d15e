#pragma once

#include "SystemFacts.h"

namespace uvv {

// Where LinuxSystemFacts reads its files; tests point these at temporary files.
struct LinuxSystemFactsPaths {
    QString osRelease = QStringLiteral("/etc/os-release");
    QString memInfo = QStringLiteral("/proc/meminfo");
    QString uptime = QStringLiteral("/proc/uptime");
    QString resolverConfig = QStringLiteral("/etc/resolv.conf");
    // NetworkManager's lease files (*.lease, dhclient or internal format).
    QString networkManagerLeases = QStringLiteral("/var/lib/NetworkManager");
    // dhclient's lease files (dhclient*.leases).
    QString dhclientLeases = QStringLiteral("/var/lib/dhcp");
    // systemd-networkd's lease files (every file, DNS= lines).
    QString networkdLeases = QStringLiteral("/run/systemd/netif/leases");
};

// System facts from the Linux calls and files. Every fact that cannot be read gives the empty
// text or 0.
class LinuxSystemFacts : public SystemFacts {
public:
    explicit LinuxSystemFacts(LinuxSystemFactsPaths paths = {});

    QString hostName() override;
    QString userName() override;
    QString osName() override;
    QString kernelRelease() override;
    std::uint64_t totalMemoryBytes() override;
    std::uint64_t availableMemoryBytes() override;
    std::uint64_t uptimeMilliseconds() override;
    QString resolverConfigText() override;
    QStringList dhcpNameServers() override;

    // The name servers of one lease file's text: dhclient's "option domain-name-servers a, b;"
    // (the last such line, the newest lease) or a "DNS=a b" line.
    static QStringList leaseNameServers(const QString& leaseText);

private:
    LinuxSystemFactsPaths paths_;
};

}  // namespace uvv
