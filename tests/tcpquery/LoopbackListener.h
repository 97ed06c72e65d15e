#pragma once

// Loopback peers of a test's own for the TCP tools: a listener that serves each connection, and a
// run of free ports to put them on.

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <unistd.h>

#include <functional>

namespace uvv::test {

// A loopback listener at a port; `serve` runs for each connection.
class Listener : public QObject {
public:
    Listener(quint16 port, std::function<void(QTcpSocket*)> serve) : serve_(std::move(serve)) {
        listening = server_.listen(QHostAddress::LocalHost, port);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                ++connections;
                if (serve_) serve_(s);
            }
        });
    }
    bool listening = false;
    int connections = 0;

private:
    QTcpServer server_;
    std::function<void(QTcpSocket*)> serve_;
};

// The first of `count` consecutive loopback ports nothing listens on. The search starts at a place
// of this process's own, so that test programs run side by side do not pick the same run between
// probing it and listening on it.
inline quint16 freeRun(int count) {
    const int start = 21000 + static_cast<int>(::getpid() % 1000) * 32;
    for (int step = 0; step < 39000 / count; ++step) {
        const int base = 21000 + (start - 21000 + step * count) % 39000;
        if (base + count > 60000) continue;
        bool free = true;
        for (int i = 0; i < count && free; ++i) {
            QTcpServer probe;
            free = probe.listen(QHostAddress::Any, static_cast<quint16>(base + i));
        }
        if (free) return static_cast<quint16>(base);
    }
    return 0;
}

}  // namespace uvv::test
