#include "net/core/DnsServerDiscovery.h"

#include "platform/ResolverConfig.h"
#include "platform/SystemFacts.h"


namespace uvv {

const QString kFallbackDnsServers = QStringLiteral("9.9.9.9 1.1.1.1");

QString CutAtNul(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

QString MergeServerLists(const QString& text) {
    QStringList kept;
    const QStringList parts = text.trimmed().split(QLatin1Char(' '));
    for (const QString& part : parts) {
        const QString entry = part.trimmed();
        if (entry.isEmpty() || kept.contains(entry)) continue;
        kept.append(entry);
    }
    return kept.join(QLatin1Char(' '));
}

QString StaticNameServers(const QString& resolverConfigText) {
    return ResolverConfigNameServers(resolverConfigText).join(QLatin1Char(' '));
}

QStringList GetConfiguredDnsServers(SystemFacts& facts) {
    const QString staticServers = CutAtNul(StaticNameServers(facts.resolverConfigText()));
    const QString dhcpServers = CutAtNul(facts.dhcpNameServers().join(QLatin1Char(' ')));
    const QString text = (staticServers + QLatin1Char(' ') + dhcpServers).trimmed();
    const QString merged = MergeServerLists(text);
    if (merged.isEmpty()) return kFallbackDnsServers.split(QLatin1Char(' '));
    return merged.split(QLatin1Char(' '));
}

}  // namespace uvv
