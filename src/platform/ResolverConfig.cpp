#include "platform/ResolverConfig.h"

#include <QRegularExpression>

namespace uvv {

QStringList ResolverConfigNameServers(const QString& resolverConfigText) {
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\r]+"));
    static const QRegularExpression commentStart(QStringLiteral("[#;]"));
    QStringList servers;
    const QStringList lines = resolverConfigText.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        QString content = line;
        const qsizetype comment = content.indexOf(commentStart);
        if (comment >= 0) content.truncate(comment);
        const QStringList words = content.split(blanks, Qt::SkipEmptyParts);
        if (words.size() >= 2 && words.at(0) == QLatin1String("nameserver")) servers.append(words.at(1));
    }
    return servers;
}

}  // namespace uvv
