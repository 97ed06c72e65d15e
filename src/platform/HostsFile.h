#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QHostAddress>
#include <QString>

#include <optional>

namespace uvv {

// The static host table (/etc/hosts) for reverse look-ups: each address with the first name of
// the first line that lists it, as the C library's "files" source gives it.
class HostsTable {
public:
    // The name listed for the address (its zone does not matter); nothing when none is.
    std::optional<QString> nameOf(const QHostAddress& address) const;
    int size() const { return static_cast<int>(names_.size()); }

    // Reads a host table text: on each line, after a "#" comment is cut off, an IPv4 address in
    // dotted decimal or an IPv6 address, then one or more names, separated by blanks or tabs.
    // Lines without a name or whose address does not parse are skipped; at most kMaxEntries
    // addresses are kept.
    static HostsTable parse(QByteArrayView text);
    // The table of the file at `path`, of which at most kMaxBytes are read; an empty table when
    // it cannot be read.
    static HostsTable read(const QString& path);

    static constexpr qsizetype kMaxBytes = 4 << 20;
    static constexpr int kMaxEntries = 1 << 17;

private:
    QHash<QString, QString> names_;
};

}  // namespace uvv
