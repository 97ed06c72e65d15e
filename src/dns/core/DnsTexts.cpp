#include "DnsTexts.h"

#include <QStringList>

namespace uvv {

QString CanonicalIPv4Text(const QString& text) {
    QString kept;
    for (QChar c : text)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')) kept += c;
    const QStringList parts = kept.split(QLatin1Char('.'));
    if (parts.size() != 4) return {};
    QStringList values;
    for (const QString& part : parts) {
        if (part.isEmpty()) return {};
        // Compare digit by digit after the leading zeros, so any number of digits is safe.
        qsizetype first = 0;
        while (first < part.size() - 1 && part[first] == QLatin1Char('0')) ++first;
        const QString digits = part.mid(first);
        if (digits.size() > 3 || digits.toInt() > 255) return {};
        values << QString::number(digits.toInt());
    }
    return values.join(QLatin1Char('.'));
}

QString QueryErrorText(std::int32_t code) {
    switch (code) {
    case 0: return QStringLiteral("Success");
    case 10049: return QStringLiteral("Address not available");
    case 10050: return QStringLiteral("Network down");
    case 10051: return QStringLiteral("Network unreachable");
    case 10053: return QStringLiteral("Connection aborted");
    case 10054: return QStringLiteral("Connection reset");
    case 10060: return QStringLiteral("Timed out");
    case 10061: return QStringLiteral("Connection refused");
    case 10065: return QStringLiteral("Host unreachable");
    case 11001: return QStringLiteral("Host not found");
    case 11002: return QStringLiteral("Try again");
    case 11003: return QStringLiteral("No recovery");
    case 11004: return QStringLiteral("No data");
    default: return QStringLiteral("Unknown error: ") + QString::number(code);
    }
}

QString RcodeText(int code) {
    switch (code) {
    case 0: return QStringLiteral("Success");
    case 1: return QStringLiteral("Unable to interpret query format");
    case 2: return QStringLiteral("Name server failed");
    case 3: return QStringLiteral("Queried domain does not exist");
    case 4: return QStringLiteral("Name server does not support the requested kind of query");
    case 5: return QStringLiteral("Query refused");
    default: return QStringLiteral("Unknown Rcode: ") + QString::number(code);
    }
}

}  // namespace uvv
