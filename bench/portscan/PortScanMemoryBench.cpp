// Resident memory and open descriptors of the Port Scanner page of the real main window
// (offscreen) over two remote scans of the same run of closed loopback ports, one after the other
// in one process, with the smallest wait. The first scan grows by what its rows need (the figure
// per row is printed); the second, whose start empties the table, should grow by almost nothing
// and keep every descriptor: each port's socket and fall-back reply is freed as the scan goes.
//   portscan_memory_bench [ports] [wait seconds]      defaults: 20000 ports, wait 0.001
#include "WindowHarness.h"
#include "support/FreePorts.h"
#include "support/SelfUsage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTreeWidget>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace uvv;
using uvv::bench::descriptors;
using uvv::bench::freeRun;

struct Sample {
    long rssKiB;
    int fds;
    int rows;
    double seconds;
};

Sample scan(test::WindowHarness& w, int first, int ports) {
    w.find<QLineEdit>(QStringLiteral("ScanBeginPort"))->setText(QString::number(first));
    w.find<QLineEdit>(QStringLiteral("ScanEndPort"))->setText(QString::number(first + ports - 1));
    QElapsedTimer clock;
    clock.start();
    w.clickAndSettle(w.find<QPushButton>(QStringLiteral("ScanPortsButton")), 24 * 3600 * 1000);
    // What the scan freed goes back to the heap's own lists first; count what stays in use.
    malloc_trim(0);
    return {bench::residentKiB(), descriptors(),
            w.find<QTreeWidget>(QStringLiteral("PORTSCANLV"))->topLevelItemCount(),
            clock.nsecsElapsed() / 1e9};
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int ports = argc > 1 ? std::atoi(argv[1]) : 20000;
    const QString wait = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("0.001");
    const int first = freeRun(ports);
    if (first == 0) {
        std::fprintf(stderr, "no run of %d free loopback ports\n", ports);
        return 1;
    }
    test::WindowHarness w;
    w.selectTool(7);
    w.find<QRadioButton>(QStringLiteral("ScanRemotePorts"))->click();
    w.find<QLineEdit>(QStringLiteral("PortScanIP"))->setText(QStringLiteral("127.0.0.1"));
    w.find<QLineEdit>(QStringLiteral("PScanMS"))->setText(wait);
    malloc_trim(0);
    const Sample start{bench::residentKiB(), descriptors(), 0, 0};
    std::printf("%d closed loopback ports from %d, wait %s s, two scans in one process\n", ports,
                first, qPrintable(wait));
    const Sample one = scan(w, first, ports);
    const Sample two = scan(w, first, ports);
    std::printf("%-22s %10s %8s %8s %10s\n", "", "RSS KiB", "fds", "rows", "seconds");
    std::printf("%-22s %10ld %8d %8s %10s\n", "before", start.rssKiB, start.fds, "-", "-");
    std::printf("%-22s %10ld %8d %8d %10.1f\n", "after the first scan", one.rssKiB, one.fds,
                one.rows, one.seconds);
    std::printf("%-22s %10ld %8d %8d %10.1f\n", "after the second scan", two.rssKiB, two.fds,
                two.rows, two.seconds);
    const double perRow = one.rows > 0 ? (one.rssKiB - start.rssKiB) * 1024.0 / one.rows : 0;
    std::printf("first scan: %+ld KiB, %.0f bytes per row; descriptors %+d\n",
                one.rssKiB - start.rssKiB, perRow, one.fds - start.fds);
    std::printf("second scan: %+ld KiB (target: under 2048), descriptors %+d (target: 0)\n",
                two.rssKiB - one.rssKiB, two.fds - one.fds);
    const bool ok = one.rows == ports && two.rows == ports && two.rssKiB - one.rssKiB < 2048 &&
                    two.fds - one.fds <= 0;
    if (!ok) std::printf("second scan over its target, or rows missing\n");
    return ok ? 0 : 1;
}
