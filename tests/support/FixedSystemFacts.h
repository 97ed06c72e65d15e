#pragma once

// System facts with chosen values, for tests that must not depend on the machine.

#include "platform/SystemFacts.h"

namespace uvv::test {

struct FixedSystemFacts : SystemFacts {
    QString hostName() override { return host; }
    QString computerName() override { return computer; }
    QString userName() override { return user; }
    QString osName() override { return os; }
    QString kernelRelease() override { return kernel; }
    QString machine() override { return machineName; }
    MemoryFacts memory() override { return memoryFacts; }
    std::optional<std::uint64_t> uptimeMilliseconds() override { return uptime; }
    std::optional<QString> processorName() override { return processor; }
    int processorCount() override { return processors; }
    InterfaceList networkInterfaces() override { return interfaces; }
    QString defaultRouteInterface() override { return defaultRoute; }
    QList<DefaultGateway> defaultGateways() override { return gateways; }
    std::optional<TimeSyncFacts> timeSynchronisation() override { return timeSync; }
    QString timeZone() override { return zone; }
    bool proxyConfigured() override { return proxy; }
    QString resolverConfigText() override { return resolverConfig; }
    QStringList dhcpNameServers() override { return dhcp; }

    QString host = QStringLiteral("ws1");
    QString computer = QStringLiteral("ws1");
    QString user = QStringLiteral("ann");
    QString os = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    QString kernel = QStringLiteral("6.1.0-18-amd64");
    QString machineName = QStringLiteral("x86_64");
    MemoryFacts memoryFacts;
    std::optional<std::uint64_t> uptime;
    std::optional<QString> processor;
    int processors = 0;
    InterfaceList interfaces;
    QString defaultRoute;
    QList<DefaultGateway> gateways;
    std::optional<TimeSyncFacts> timeSync;
    QString zone;
    bool proxy = false;
    QString resolverConfig;
    QStringList dhcp;
};

}  // namespace uvv::test
