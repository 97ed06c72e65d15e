#pragma once

#include <QString>
#include <QStringList>

namespace uvv {

// The name servers of a resolver configuration text (/etc/resolv.conf), in file order: the first
// word after each "nameserver" keyword. A comment runs from '#' or ';' to the end of its line,
// wherever it starts. IPv4 and IPv6 entries are both given, as written; the DNS page keeps the
// IPv4 ones, the localhost report lists all.
QStringList ResolverConfigNameServers(const QString& resolverConfigText);

// The search domains of a resolver configuration text: the domains of its last "search" or
// "domain" line (the last one wins, as resolv.conf(5) says), in order; empty when it has none.
QStringList ResolverConfigSearchDomains(const QString& resolverConfigText);

}  // namespace uvv
