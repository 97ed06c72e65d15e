#pragma once

#include <QString>
#include <QStringList>

namespace uvv {

class SystemFacts;

// Two public recursive name servers, separated by one space, used when the machine names none.
extern const QString kFallbackDnsServers;

// The text up to its first NUL character, or the whole text when it has none.
QString CutAtNul(const QString& text);

// The space-separated entries of the text, each kept once (exact comparison of the trimmed
// entries; empty entries dropped), in their first order, joined by single spaces.
QString MergeServerLists(const QString& text);

// The name servers of the "nameserver" lines of a resolver configuration text, in file order,
// separated by single spaces.
QString StaticNameServers(const QString& resolverConfigText);

// The machine's DNS servers: the static ones first, then the DHCP-assigned ones, each once; the
// fallback pair when the machine names none. Entries are separated at spaces only.
QStringList GetConfiguredDnsServers(SystemFacts& facts);

}  // namespace uvv
