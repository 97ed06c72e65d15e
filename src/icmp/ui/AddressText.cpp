#include "icmp/ui/AddressText.h"

#include "platform/Addresses.h"

#include <QStringList>

namespace uvv {

namespace {

// A whole decimal number from 0 to 255, optionally signed, with blanks around it allowed.
bool isAddressPart(const QString& part) {
    const QString text = part.trimmed();
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    if (i == text.size()) return false;
    for (qsizetype j = i; j < text.size(); ++j)
        if (text[j] < u'0' || text[j] > u'9') return false;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // Very long digit strings overflow the conversion; they are far above 255 anyway.
    if (!ok) return false;
    return value >= 0 && value <= 255;
}

}  // namespace

bool IsValidIP(const QString& text) {
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4) return false;
    int valid = 0;
    for (const QString& part : parts)
        if (isAddressPart(part)) ++valid;
    return valid == 4;
}

QString TextBeforeLast(const QString& text, QChar delimiter) {
    const qsizetype at = text.lastIndexOf(delimiter);
    return at < 0 ? QString() : text.left(at);
}

QString TextAfterLast(const QString& text, QChar delimiter) {
    const qsizetype at = text.lastIndexOf(delimiter);
    return at < 0 ? QString() : text.mid(at + 1);
}

bool IsIpv6Text(const QString& text) { return text.contains(u':'); }

std::optional<QHostAddress> Ipv6FromText(const QString& text) {
    if (!IsIpv6Text(text)) return std::nullopt;
    const std::optional<QHostAddress> address = ParseAddress(text);
    if (!address || address->protocol() != QAbstractSocket::IPv6Protocol) return std::nullopt;
    return address;
}

namespace {

int groupAt(const Q_IPV6ADDR& bytes, int group) {
    return (bytes.c[2 * group] << 8) | bytes.c[2 * group + 1];
}

}  // namespace

QString Ipv6LeadingGroups(const QHostAddress& address) {
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    QString text;
    for (int group = 0; group < 7; ++group)
        text += QString::number(groupAt(bytes, group), 16) + u':';
    return text;
}

QString Ipv6LastGroup(const QHostAddress& address) {
    return QString::number(groupAt(address.toIPv6Address(), 7), 16);
}

std::optional<int> ParseHexGroup(const QString& text) {
    const QString digits = text.trimmed();
    if (digits.isEmpty() || digits.size() > 4) return std::nullopt;
    int value = 0;
    for (const QChar c : digits) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
        if (digit < 0) return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

QHostAddress WithLastGroup(const QHostAddress& address, int group) {
    Q_IPV6ADDR bytes = address.toIPv6Address();
    bytes.c[14] = static_cast<quint8>((group >> 8) & 0xFF);
    bytes.c[15] = static_cast<quint8>(group & 0xFF);
    QHostAddress changed(bytes);
    changed.setScopeId(address.scopeId());
    return changed;
}

}  // namespace uvv
