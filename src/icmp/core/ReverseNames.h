#pragma once

#include "dns/core/DnsResolver.h"
#include "platform/HostsFile.h"

#include <QHostAddress>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace uvv {

class StopSignal;

// Makes one query object of the program's DNS transport.
using DnsResolverMaker = std::function<std::unique_ptr<DnsResolver>()>;

// Reverse look-ups for a sweep with many in flight: the static host table first, then a PTR query
// for the address's reverse name through the program's own DNS transport, to the name servers the
// machine is set up with. Each query has its own deadline; one that times out or fails (a server
// failure or refusal included) is asked once more, of the next server where there is one.
class ReverseNames {
public:
    // `servers` are asked in turn; `makeResolver` makes one query object per query.
    ReverseNames(DnsResolverMaker makeResolver, HostsTable hosts, QList<DnsAddress> servers);

    // The name servers of the machine, as the DNS transport reads them.
    static QList<DnsAddress> systemServers(const DnsResolverMaker& makeResolver);

    // The primary name of the address: from the host table, else the first PTR record of the
    // answer; empty text when there is none (no such name, no server, no answer after the retry).
    // Nothing when `stop` ended the wait.
    QCoro::Task<std::optional<QString>> nameOf(QHostAddress address, const StopSignal* stop);

    // Deadline of each query.
    static constexpr int kQueryTimeoutMs = 2000;

private:
    DnsResolverMaker makeResolver_;
    HostsTable hosts_;
    QList<DnsAddress> servers_;
};

}  // namespace uvv
