#pragma once

// A name resolver answered from tables, for tests that must not reach the machine's resolver.

#include "platform/NameResolver.h"

#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <optional>

namespace uvv::test {

class TableNameResolver : public NameResolver {
public:
    // Every address the name has, in the resolver's order; the first one is the answer.
    void addHost(const QString& name, const QList<Ipv4Bytes>& addresses) {
        forward_.insert(name, addresses);
    }
    // The primary name of an address (possibly empty).
    void addName(const Ipv4Bytes& address, const QString& name) { reverse_.insert(key(address), name); }

    std::optional<Ipv4Bytes> hostByName(const QString& host) override {
        ++forwardCalls;
        const auto it = forward_.constFind(host);
        if (it != forward_.constEnd() && !it->isEmpty()) return it->first();
        // Dotted text resolves to itself, as the system resolver does.
        const QStringList parts = host.split(u'.');
        if (parts.size() == 4) {
            Ipv4Bytes bytes{};
            for (int i = 0; i < 4; ++i) {
                bool ok = false;
                const uint value = parts[i].toUInt(&ok);
                if (!ok || value > 255 || parts[i].isEmpty()) return std::nullopt;
                bytes[i] = static_cast<std::uint8_t>(value);
            }
            return bytes;
        }
        return std::nullopt;
    }

    std::optional<QString> hostByAddr(const Ipv4Bytes& address) override {
        ++reverseCalls;
        const auto it = reverse_.constFind(key(address));
        if (it == reverse_.constEnd()) return std::nullopt;
        return *it;
    }

    std::atomic<int> forwardCalls{0};
    std::atomic<int> reverseCalls{0};

private:
    static quint32 key(const Ipv4Bytes& a) {
        return (quint32(a[0]) << 24) | (quint32(a[1]) << 16) | (quint32(a[2]) << 8) | a[3];
    }
    QMap<QString, QList<Ipv4Bytes>> forward_;
    QMap<quint32, QString> reverse_;
};

}  // namespace uvv::test
