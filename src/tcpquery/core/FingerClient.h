#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>

#include <chrono>
#include <cstdint>

#include <qcoro/qcorotask.h>

namespace uvv {

class StopSignal;

// A finger query split at its first "@": the user before it and the host after it, each without
// blanks around it. `valid` is false when there is no "@", or when nothing but blanks is on
// either side of a leading "@". An empty user ("@host") asks for the host's user list.
struct FingerQueryParts {
    bool valid = false;
    QString user;
    QString host;
};
FingerQueryParts SplitFingerQuery(const QString& query);

// The port of a service in the system's service database for the protocol, in network byte
// order; else the leading number of the name when it is not 0 (network byte order); else -1.
int GetServicePort(const QString& service, const QString& protocol);

// The finger port in host byte order: the service database's, else the well-known 79.
std::uint16_t FingerPort();

// Bounds of one finger exchange.
struct FingerLimits {
    int connectMs = 10000;  // one connection attempt; the host's next address is tried after it
    int silenceMs = 30000;  // a server silent this long (from the connect on) ends the exchange
    int totalMs = 120000;   // no exchange lasts longer than this
    qsizetype maxReplyBytes = 1024 * 1024;
};

// What a finger exchange gave: the reply text as received (ReplyText: control characters as they
// came), or the failure in the words of the socket error table, and whether a stop ended it
// first (the text then holds what came until then).
struct FingerOutcome {
    QString text;
    bool stopped = false;
};

// A stream socket connected to the address and port, or why there is none: the connect does not
// block, and is waited for with the window answering, at most `limit`.
struct StreamConnection {
    int fd = -1;      // owned by the caller once connected
    int error = 0;    // errno of the failure (ETIMEDOUT past the limit)
    bool noSocket = false;  // the socket itself could not be made
    bool stopped = false;
};
QCoro::Task<StreamConnection> ConnectStream(QHostAddress address, std::uint16_t port,
                                            std::chrono::milliseconds limit,
                                            const StopSignal* stop);

// One finger exchange over a stream socket, waited for with the window answering: connect to the
// first of the addresses (IPv4 or IPv6, in the order given) that takes the connection, each
// attempt bounded by limits.connectMs, send the user and CR LF, read the reply until the server
// closes, within the limits. When no address takes it, the failure is the last attempt's.
QCoro::Task<FingerOutcome> FingerExchange(QList<QHostAddress> addresses, std::uint16_t port,
                                          QString user, FingerLimits limits,
                                          const StopSignal* stop);

}  // namespace uvv
