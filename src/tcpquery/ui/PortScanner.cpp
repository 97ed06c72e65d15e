#include "tcpquery/ui/PortScanner.h"

#include "tcpquery/core/PortScan.h"

#include <QFile>
#include <QTcpServer>

#include <algorithm>

namespace uvv {

namespace {

bool listedIn(const QString& path, int port) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const std::vector<int> ports = ListeningPorts(file.readAll());
    return std::binary_search(ports.begin(), ports.end(), port);
}

}  // namespace

bool ListedAsListening(int port, const SocketTablePaths& paths) {
    return listedIn(paths.tcp, port) || listedIn(paths.tcp6, port);
}

QCoro::Task<bool> LocalPortInUse(int port, double wait,
                                 std::function<QCoro::Task<>(double)> pause,
                                 SocketTablePaths paths) {
    QTcpServer server;
    // Every address, IPv6 and IPv4 together, so that a program listening on either one is seen.
    if (!server.listen(QHostAddress::Any, static_cast<quint16>(port))) {
        if (server.serverError() == QAbstractSocket::AddressInUseError) co_return true;
        if (server.serverError() == QAbstractSocket::SocketAccessError &&
            ListedAsListening(port, paths))
            co_return true;
    }
    // No connection is taken while the port is held.
    server.pauseAccepting();
    co_await pause(wait);
    server.close();
    co_return false;
}

}  // namespace uvv
