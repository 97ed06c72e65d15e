#include "platform/ResolverConfig.h"

#include <QRegularExpression>

namespace uvv {

namespace {

// The words of each line of a resolver configuration text, comments left out.
QList<QStringList> configLines(const QString& resolverConfigText) {
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\r]+"));
    static const QRegularExpression commentStart(QStringLiteral("[#;]"));
    QList<QStringList> out;
    const QStringList lines = resolverConfigText.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        QString content = line;
        const qsizetype comment = content.indexOf(commentStart);
        if (comment >= 0) content.truncate(comment);
        out.append(content.split(blanks, Qt::SkipEmptyParts));
    }
    return out;
}

}  // namespace

QStringList ResolverConfigNameServers(const QString& resolverConfigText) {
    QStringList servers;
    for (const QStringList& words : configLines(resolverConfigText))
        if (words.size() >= 2 && words.at(0) == QLatin1String("nameserver")) servers.append(words.at(1));
    return servers;
}

QStringList ResolverConfigSearchDomains(const QString& resolverConfigText) {
    QStringList domains;
    for (const QStringList& words : configLines(resolverConfigText)) {
        if (words.isEmpty()) continue;
        if (words.at(0) == QLatin1String("search")) domains = words.mid(1);
        // "domain" names one domain, which is then the whole search list.
        if (words.at(0) == QLatin1String("domain")) domains = words.mid(1, 1);
    }
    return domains;
}

}  // namespace uvv
