#pragma once

// Ports and descriptors of this process, for the port scan benchmarks.
#include <QDir>
#include <QHostAddress>
#include <QTcpServer>

namespace uvv::bench {

// The descriptors this process has open.
inline int descriptors() { return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).count()); }

// The first of `count` consecutive ports nothing listens on, probing every 97th of them (the
// benchmarks' runs are thousands of ports long).
inline int freeRun(int count) {
    for (int base = 10000; base + count < 65535; base += 1000) {
        bool free = true;
        for (int i = 0; i < count && free; i += 97) {
            QTcpServer probe;
            free = probe.listen(QHostAddress::Any, static_cast<quint16>(base + i));
        }
        if (free) return base;
    }
    return 0;
}

}  // namespace uvv::bench
