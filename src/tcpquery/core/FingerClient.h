#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <cstdint>

#include <qcoro/qcorotask.h>

namespace uvv {

class StopSignal;

// A finger query split at its first "@": the user before it and the host after it, each without
// blanks around it; `valid` is false when there is no "@" or it is the first character.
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
    int silenceMs = 30000;  // a server silent this long (from the connect on) ends the exchange
    int totalMs = 120000;   // no exchange lasts longer than this
    qsizetype maxReplyBytes = 1024 * 1024;
};

// What a finger exchange gave: the reply text (or the failure in the words of the socket error
// table), and whether a stop ended it first (the text then holds what came until then).
struct FingerOutcome {
    QString text;
    bool stopped = false;
};

// One finger exchange over a stream socket, waited for with the window answering: connect to the
// address (IPv4 or IPv6) and port, send the user and CR LF, read the reply until the server
// closes, within the limits.
QCoro::Task<FingerOutcome> FingerExchange(QHostAddress address, std::uint16_t port, QString user,
                                          FingerLimits limits, const StopSignal* stop);

}  // namespace uvv
