// Scans a run of closed loopback ports on the Port Scanner page of the real main window
// (offscreen), locally and remotely, and reports the time taken beyond the page's own pacing
// (50 ms activity tick per port, plus 0.1 s per local port, plus the wait), the CPU used, and the
// open descriptors before and after.
//   portscan_bench [ports] [wait seconds]      defaults: 1000 ports, wait 0
#include "WindowHarness.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTreeWidget>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace uvv;

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int descriptors() { return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).count()); }

// The first of `count` consecutive ports nothing listens on.
int freeRun(int count) {
    for (int base = 10000; base + count < 65535; base += count) {
        bool free = true;
        for (int i = 0; i < count && free; i += 97) {
            QTcpServer probe;
            free = probe.listen(QHostAddress::Any, static_cast<quint16>(base + i));
        }
        if (free) return base;
    }
    return 0;
}

void measure(test::WindowHarness& w, bool remote, int first, int ports, double wait) {
    (remote ? w.find<QRadioButton>(QStringLiteral("ScanRemotePorts"))
            : w.find<QRadioButton>(QStringLiteral("ScanLocalPorts")))->click();
    w.find<QLineEdit>(QStringLiteral("PortScanIP"))->setText(QStringLiteral("127.0.0.1"));
    w.find<QLineEdit>(QStringLiteral("ScanBeginPort"))->setText(QString::number(first));
    w.find<QLineEdit>(QStringLiteral("ScanEndPort"))->setText(QString::number(first + ports - 1));
    w.find<QLineEdit>(QStringLiteral("PScanMS"))->setText(QString::number(wait));
    const int fdBefore = descriptors();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    w.find<QPushButton>(QStringLiteral("ScanPortsButton"))->click();
    const double seconds = clock.nsecsElapsed() / 1e9;
    const double cpu = cpuSeconds() - cpuBefore;
    const int rows = w.find<QTreeWidget>(QStringLiteral("PORTSCANLV"))->topLevelItemCount();
    const double pacing = ports * (0.05 + wait + (remote ? 0.0 : 0.1));
    std::printf("%-6s %d closed ports, wait %.2f s: %8.2f s, pacing %8.2f s, overhead %+6.2f %%, "
                "CPU %6.2f s (%4.1f %% of the time), descriptors %d -> %d\n",
                remote ? "remote" : "local", rows, wait, seconds, pacing,
                (seconds - pacing) / pacing * 100.0, cpu, cpu / seconds * 100.0, fdBefore,
                descriptors());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int ports = argc > 1 ? std::atoi(argv[1]) : 1000;
    const double wait = argc > 2 ? std::atof(argv[2]) : 0.0;
    const int first = freeRun(ports);
    if (first == 0) {
        std::fprintf(stderr, "no run of %d free ports\n", ports);
        return 1;
    }
    test::WindowHarness w;
    w.window().SelectTool(7);
    measure(w, false, first, ports, wait);
    measure(w, true, first, ports, wait);
    return 0;
}
