#include "platform/HostsFile.h"

#include "platform/Addresses.h"

#include <QFile>

#include <arpa/inet.h>

namespace uvv {

namespace {

// The key of an address in the table: its text without a zone.
QString keyOf(const QHostAddress& address) {
    QHostAddress bare = address;
    bare.setScopeId(QString());
    return AddressText(bare);
}

// The address of a field as the host table writes it: strict dotted decimal or IPv6 text.
std::optional<QHostAddress> fieldAddress(const QByteArray& field) {
    in_addr v4{};
    if (::inet_pton(AF_INET, field.constData(), &v4) == 1) return Ipv4Address(v4.s_addr);
    in6_addr v6{};
    if (::inet_pton(AF_INET6, field.constData(), &v6) == 1)
        return QHostAddress(reinterpret_cast<const quint8*>(v6.s6_addr));
    return std::nullopt;
}

}  // namespace

std::optional<QString> HostsTable::nameOf(const QHostAddress& address) const {
    const auto it = names_.constFind(keyOf(address));
    if (it == names_.constEnd()) return std::nullopt;
    return *it;
}

HostsTable HostsTable::parse(QByteArrayView text) {
    HostsTable table;
    qsizetype at = 0;
    while (at < text.size() && table.names_.size() < kMaxEntries) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0) end = text.size();
        QByteArrayView line = text.sliced(at, end - at);
        at = end + 1;
        if (const qsizetype hash = line.indexOf('#'); hash >= 0) line = line.first(hash);
        const QList<QByteArray> fields =
            line.toByteArray().simplified().split(' ');  // blanks, tabs and CR alike
        if (fields.size() < 2 || fields[0].isEmpty()) continue;
        const std::optional<QHostAddress> address = fieldAddress(fields[0]);
        if (!address) continue;
        // The first line that lists an address names it.
        const QString key = keyOf(*address);
        if (!table.names_.contains(key)) table.names_.insert(key, QString::fromUtf8(fields[1]));
    }
    return table;
}

HostsTable HostsTable::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return parse(file.read(kMaxBytes));
}

}  // namespace uvv
