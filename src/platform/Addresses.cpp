#include "platform/Addresses.h"

#include "platform/NameResolver.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>

namespace uvv {

std::optional<QHostAddress> ParseAddress(const QString& text) {
    QString trimmed = text.trimmed();
    // The text as the C library sees it: its bytes up to the first NUL.
    const qsizetype nul = trimmed.indexOf(QChar(u'\0'));
    if (nul >= 0) trimmed.truncate(nul);
    if (trimmed.contains(u':')) {
        QString literal = trimmed;
        if (literal.startsWith(u'[') && literal.endsWith(u']')) literal = literal.mid(1, literal.size() - 2);
        QString zone;
        if (const qsizetype at = literal.indexOf(u'%'); at >= 0) {
            zone = literal.mid(at + 1);
            literal.truncate(at);
            if (zone.isEmpty()) return std::nullopt;
        }
        in6_addr bytes{};
        if (::inet_pton(AF_INET6, literal.toLatin1().constData(), &bytes) != 1) return std::nullopt;
        QHostAddress address(reinterpret_cast<const quint8*>(bytes.s6_addr));
        if (!zone.isEmpty()) address.setScopeId(zone);
        return address;
    }
    // inet_addr's own rules, which IPv4 users of the tools have always had; the C text ends at
    // the first NUL.
    QByteArray bytes = text.toUtf8();
    if (const qsizetype end = bytes.indexOf('\0'); end >= 0) bytes.truncate(end);
    const in_addr_t value = ::inet_addr(bytes.constData());
    if (value == INADDR_NONE) return std::nullopt;
    return Ipv4Address(value);
}

QString AddressText(const QHostAddress& address) {
    if (address.protocol() == QAbstractSocket::IPv4Protocol) return address.toString();
    if (address.protocol() != QAbstractSocket::IPv6Protocol) return {};
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    in6_addr raw{};
    std::memcpy(raw.s6_addr, bytes.c, 16);
    char text[INET6_ADDRSTRLEN] = {};
    if (::inet_ntop(AF_INET6, &raw, text, sizeof text) == nullptr) return {};
    QString shown = QString::fromLatin1(text);
    if (!address.scopeId().isEmpty()) shown += u'%' + address.scopeId();
    return shown;
}

std::optional<QHostAddress> FirstIpv4(const QList<QHostAddress>& addresses) {
    for (const QHostAddress& address : addresses)
        if (address.protocol() == QAbstractSocket::IPv4Protocol) return address;
    return std::nullopt;
}

QHostAddress Ipv4Address(std::uint32_t networkOrder) { return QHostAddress(ntohl(networkOrder)); }

QString ReverseName(const QHostAddress& address) {
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 v = address.toIPv4Address();
        return QStringLiteral("%1.%2.%3.%4.in-addr.arpa")
            .arg(v & 0xFF)
            .arg((v >> 8) & 0xFF)
            .arg((v >> 16) & 0xFF)
            .arg(v >> 24);
    }
    if (address.protocol() != QAbstractSocket::IPv6Protocol) return {};
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    static const char hex[] = "0123456789abcdef";
    QString name;
    for (int i = 15; i >= 0; --i) {
        name += QLatin1Char(hex[bytes.c[i] & 0x0F]);
        name += u'.';
        name += QLatin1Char(hex[bytes.c[i] >> 4]);
        name += u'.';
    }
    return name + QStringLiteral("ip6.arpa");
}

socklen_t SocketAddress(const QHostAddress& address, std::uint16_t port, sockaddr_storage& storage) {
    storage = {};
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        auto* sin = reinterpret_cast<sockaddr_in*>(&storage);
        sin->sin_family = AF_INET;
        sin->sin_port = htons(port);
        sin->sin_addr.s_addr = htonl(address.toIPv4Address());
        return sizeof(sockaddr_in);
    }
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto* sin6 = reinterpret_cast<sockaddr_in6*>(&storage);
        sin6->sin6_family = AF_INET6;
        sin6->sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(sin6->sin6_addr.s6_addr, bytes.c, 16);
        if (const QString zone = address.scopeId(); !zone.isEmpty()) {
            bool numeric = false;
            const uint index = zone.toUInt(&numeric);
            sin6->sin6_scope_id = numeric ? index : ::if_nametoindex(zone.toLocal8Bit().constData());
        }
        return sizeof(sockaddr_in6);
    }
    return 0;
}

}  // namespace uvv
