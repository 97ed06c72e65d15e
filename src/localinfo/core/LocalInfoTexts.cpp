#include "localinfo/core/LocalInfoTexts.h"

#include "platform/Addresses.h"
#include "shell/core/LocaleTexts.h"

#include <QTimeZone>

namespace uvv {

QString LinkStateText(const NetworkInterface& link) {
    static const QList<QPair<QString, QString>> states{
        {QStringLiteral("up"), QStringLiteral("Up")},
        {QStringLiteral("down"), QStringLiteral("Down")},
        {QStringLiteral("dormant"), QStringLiteral("Dormant")},
        {QStringLiteral("lowerlayerdown"), QStringLiteral("Lower Layer Down")},
        {QStringLiteral("notpresent"), QStringLiteral("Not Present")},
        {QStringLiteral("testing"), QStringLiteral("Testing")},
        {QStringLiteral("unknown"), QStringLiteral("Unknown")},
    };
    if (link.operState.isEmpty()) return link.running ? QStringLiteral("Up") : QStringLiteral("Down");
    for (const auto& [kernel, text] : states)
        if (link.operState == kernel) return text;
    return QStringLiteral("Unknown");
}

QString LinkSpeedText(std::optional<int> mbps) {
    if (!mbps || *mbps <= 0) return QStringLiteral("Unknown");
    return QString::number(*mbps) + QStringLiteral(" Mb/s");
}

QString Ipv6AddressText(const QHostAddress& address) {
    QString kind = QStringLiteral("Global");
    if (address.isLinkLocal())
        kind = QStringLiteral("Link Local");
    else if (address.isUniqueLocalUnicast())
        kind = QStringLiteral("Unique Local");
    else if (address.isSiteLocal())
        kind = QStringLiteral("Site Local");
    return AddressText(address) + QStringLiteral(" (") + kind + QLatin1Char(')');
}

QString GatewayText(const DefaultGateway& gateway) {
    return AddressText(gateway.address) + QStringLiteral(" (") + gateway.interfaceName +
           QLatin1Char(')');
}

QString TimeSyncText(const std::optional<TimeSyncFacts>& facts) {
    if (!facts) return QStringLiteral("Unknown");
    const QString service = facts->ntpEnabled     ? QStringLiteral("NTP Service Enabled")
                            : facts->ntpAvailable ? QStringLiteral("NTP Service Disabled")
                                                  : QStringLiteral("No NTP Service");
    return (facts->synchronised ? QStringLiteral("Yes") : QStringLiteral("No")) +
           QStringLiteral(" (") + service + QLatin1Char(')');
}

QString TimeZoneText(const QString& zone, const QDateTime& when) {
    const QTimeZone tz(zone.toUtf8());
    if (zone.isEmpty() || !tz.isValid()) return QStringLiteral("Unknown");
    return zone + QStringLiteral(" (UTC") + UtcOffsetText(tz.offsetFromUtc(when)) + QLatin1Char(')');
}

QString KernelText(const QString& release, const QString& machine) {
    const QString text = (release + QLatin1Char(' ') + machine).trimmed();
    return text.isEmpty() ? QStringLiteral("Unknown") : text;
}

QString UpTimeText(std::uint64_t milliseconds) {
    const std::uint64_t days = milliseconds / 86400000u;
    std::uint64_t rest = milliseconds % 86400000u;
    const std::uint64_t hours = rest / 3600000u;
    rest %= 3600000u;
    const std::uint64_t minutes = rest / 60000u;
    rest %= 60000u;
    const std::uint64_t seconds = rest / 1000u;
    return QStringLiteral("%1 Days, %2 Hours, %3 Minutes, %4 Seconds")
        .arg(days)
        .arg(hours)
        .arg(minutes)
        .arg(seconds);
}

QString MemoryText(std::uint64_t bytes, const QLocale& locale) {
    const std::uint64_t kilobytes = bytes / 1024u;
    if (kilobytes == 0) return QStringLiteral("K");
    QLocale grouped = locale;
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(static_cast<qulonglong>(kilobytes)) + QLatin1Char('K');
}

}  // namespace uvv
