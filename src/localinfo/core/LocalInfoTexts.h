#pragma once

#include "platform/SystemFacts.h"

#include <QDateTime>
#include <QHostAddress>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

// The value texts of the localhost report's rows.

namespace uvv {

// "Up", "Down", "Dormant", "Lower Layer Down", "Not Present", "Testing" or "Unknown" for the
// kernel's operational state; without one, "Up" or "Down" by whether the link runs.
QString LinkStateText(const NetworkInterface& link);
// "1000 Mb/s", or "Unknown" when the driver reports no speed.
QString LinkSpeedText(std::optional<int> mbps);
// An IPv6 address with its kind: "2001:db8::1 (Global)", "fd00::1 (Unique Local)",
// "fe80::1%eth0 (Link Local)".
QString Ipv6AddressText(const QHostAddress& address);
// "198.18.0.1 (eth0)".
QString GatewayText(const DefaultGateway& gateway);
// "Yes" or "No", and whether the network time service is enabled: "Yes (NTP Service Enabled)",
// "No (NTP Service Disabled)", "No (No NTP Service)"; "Unknown" without the time and date
// service.
QString TimeSyncText(const std::optional<TimeSyncFacts>& facts);
// The zone's name with its offset at `when`: "Asia/Kolkata (UTC+05:30)"; "Unknown" for an empty
// or unknown zone.
QString TimeZoneText(const QString& zone, const QDateTime& when);
// The kernel's release and the machine's hardware name: "6.1.0-18-amd64 x86_64"; "Unknown" when
// neither is known.
QString KernelText(const QString& release, const QString& machine);

// "1 Days, 12 Hours, 0 Minutes, 0 Seconds" for a day and a half.
QString UpTimeText(std::uint64_t milliseconds);

// Bytes as kilobytes with the locale's digit grouping and "K" ("523,760K"); "K" alone below 1024.
QString MemoryText(std::uint64_t bytes, const QLocale& locale = QLocale());

}  // namespace uvv
