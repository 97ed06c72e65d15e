#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <functional>

#include <qcoro/qcorotask.h>

namespace uvv {

class StopSignal;

// Where the system's tables of TCP sockets are read; tests may point them elsewhere.
struct SocketTablePaths {
    QString tcp = QStringLiteral("/proc/net/tcp");
    QString tcp6 = QStringLiteral("/proc/net/tcp6");
};

// True when a socket of this machine's network listens on the port, by the system's socket
// tables; a table that cannot be read counts as having no entries.
bool ListedAsListening(int port, const SocketTablePaths& paths = {});

// True when the port cannot be listened on because it is in use. Listening on every address is
// tried; when the system refuses for want of privilege (ports below 1024 for an ordinary user),
// the socket tables decide. A free port is held for `wait` seconds through `pause` (which the
// window answers during), like any port whose listen failed for another reason; no connection is
// accepted.
QCoro::Task<bool> LocalPortInUse(int port, double wait, std::function<QCoro::Task<>(double)> pause,
                                 SocketTablePaths paths = {});

}  // namespace uvv
