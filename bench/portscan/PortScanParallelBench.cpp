// The Port Scanner page's parallel mode (the real main window, offscreen) beside nmap -sT, in
// network namespaces this benchmark builds: a client, and a host behind a link that drops every
// TCP packet (198.18.61.2). Every figure is a median over rounds with its spread; ours and nmap's
// rounds alternate.
//   1. ports 1-1024 of the client's own loopback, where nothing listens, so every port refuses:
//      the sweep engine alone, and the page from its Start click to its end (address look-up,
//      every row and the end of the run included, under the program's own event loop), beside
//      nmap -sT on the same ports;
//   2. ports 1-1024 of the dropping host with a wait of 1 s, against the bound the wait sets
//      (wait x ceil(ports / 128));
//   3. CPU per port and resident memory per port of the page over 1,024, 4,096 and 16,384
//      refusing ports, to show both flat with the range size.
// nmap runs as this process does (root).
// Usage: portscan_parallel_bench [ROUNDS]   (needs root and nmap)
#include "WindowHarness.h"
#include "shell/waits/Wakeup.h"
#include "tcpquery/core/PortScan.h"
#include "tcpquery/core/PortSweep.h"
#include "support/NetNamespace.h"
#include "support/NmapBed.h"
#include "support/SelfUsage.h"
#include "support/Spread.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <qcoro/qcorotask.h>

#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace uvv;
using uvv::bench::printSpread;
using uvv::test::NetNamespace;
using uvv::test::NetTestBed;

double seconds(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e9; }

struct PageRun {
    double seconds = 0;
    double cpu = 0;
    long rssGrowthKiB = 0;
    int rows = 0;
    int open = 0;
};

// One parallel scan of ports 1..`last` of `host` on the page, from the click to its end.
PageRun scan(test::WindowHarness& w, const QString& host, int last, double wait) {
    w.find<QRadioButton>(QStringLiteral("ScanRemotePorts"))->click();
    w.find<QCheckBox>(QStringLiteral("PortScanParallel"))->setChecked(true);
    w.find<QLineEdit>(QStringLiteral("PortScanIP"))->setText(host);
    w.find<QLineEdit>(QStringLiteral("ScanBeginPort"))->setText(QStringLiteral("1"));
    w.find<QLineEdit>(QStringLiteral("ScanEndPort"))->setText(QString::number(last));
    w.find<QLineEdit>(QStringLiteral("PScanMS"))->setText(QString::number(wait));
    // The previous run's rows go first, so that they do not count against this one.
    w.find<QTreeWidget>(QStringLiteral("PORTSCANLV"))->clear();
    ::malloc_trim(0);
    PageRun run;
    const long rssBefore = bench::residentKiB();
    const double cpuBefore = bench::cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    w.find<QPushButton>(QStringLiteral("ScanPortsButton"))->click();
    w.runToEnd();
    run.seconds = seconds(clock);
    run.cpu = bench::cpuSeconds() - cpuBefore;
    run.rssGrowthKiB = bench::residentKiB() - rssBefore;
    const QTreeWidget* table = w.find<QTreeWidget>(QStringLiteral("PORTSCANLV"));
    run.rows = table->topLevelItemCount();
    for (int i = 0; i < run.rows; ++i)
        run.open += table->topLevelItem(i)->text(1) == QStringLiteral("Open") ? 1 : 0;
    return run;
}

// Waits for the sweep's end.
QCoro::Task<> sweepToEnd(PortSweep& sweep) {
    while (!sweep.done()) {
        sweep.takeFinished();
        Wakeup progressed(nullptr);
        progressed.on(&sweep, &PortSweep::progressed);
        progressed.setDeadline(std::chrono::milliseconds(250));
        co_await progressed;
    }
}

// One run of the sweep engine over ports 1..`last` of `host`: its wall time, or -1 when it failed.
double engine(const QString& host, int last, QNetworkAccessManager& web) {
    PortSweep sweep({QHostAddress(host)}, 1, last, std::chrono::milliseconds(500),
                    PortsInFlightHere(), web);
    QElapsedTimer clock;
    clock.start();
    if (!sweep.start()) return -1;
    QCoro::waitFor(sweepToEnd(sweep));
    return sweep.error() == 0 ? seconds(clock) : -1;
}

// nmap -sT over the ports in the namespace: its wall time, or -1 when it failed.
double nmapConnectScan(const NetNamespace& ns, const std::string& host, int last) {
    QElapsedTimer clock;
    clock.start();
    const test::CommandResult r =
        ns.run("nmap -sT -Pn -n -p1-" + std::to_string(last) + " " + host + " -oG - 2>&1");
    if (r.status != 0) {
        std::fprintf(stderr, "nmap failed: %s\n", r.output.c_str());
        return -1;
    }
    return seconds(clock);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = std::max(3, argc > 1 ? std::atoi(argv[1]) : 7);
    if (const std::string why = bench::nmapBedUnavailable(); !why.empty()) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    NetTestBed bed;
    NetNamespace& client = bed.addNamespace("client");
    NetNamespace& drop = bed.addNamespace("drop");
    bed.link(client, "198.18.61.1/24", drop, "198.18.61.2/24");
    drop.exec("iptables-legacy -A INPUT -p tcp -j DROP");

    test::ThreadNamespaceVisit visit;
    visit.enter(client);
    test::WindowHarness w;
    w.window().SelectTool(7);
    const QString loopback = QStringLiteral("127.0.0.1");
    scan(w, loopback, 1024, 0.5);  // warm-up

    // 1. A host that refuses every port, beside nmap -sT.
    QNetworkAccessManager web;
    std::vector<double> engineMs, oursMs, theirsMs, engineRatio, ratio;
    int failed = 0;
    for (int r = 0; r < rounds; ++r) {
        const double alone = engine(loopback, 1024, web);
        const PageRun ours = scan(w, loopback, 1024, 0.5);
        const double theirs = nmapConnectScan(client, "127.0.0.1", 1024);
        if (alone <= 0 || ours.rows != 1024 || ours.open != 0 || theirs <= 0) {
            std::fprintf(stderr, "round %d: engine %.3f s, %d rows, %d open, nmap %.3f s; left out\n",
                         r, alone, ours.rows, ours.open, theirs);
            ++failed;
            continue;
        }
        engineMs.push_back(alone * 1000);
        oursMs.push_back(ours.seconds * 1000);
        theirsMs.push_back(theirs * 1000);
        engineRatio.push_back(alone / theirs);
        ratio.push_back(ours.seconds / theirs);
    }
    std::printf("ports 1-1024 of a host that refuses every port (loopback), %d rounds:\n", rounds);
    printSpread("  sweep engine", "ms", engineMs, failed);
    printSpread("  page, Scan In Parallel", "ms", oursMs, failed);
    printSpread("  nmap -sT", "ms", theirsMs, failed);
    printSpread("  engine / nmap -sT", "x", engineRatio, failed);
    printSpread("  page / nmap -sT", "x", ratio, failed);
    std::fflush(stdout);

    // 2. A host that drops every packet, against the bound of the wait.
    const double wait = 1.0;
    const double bound = wait * std::ceil(1024.0 / 128.0);
    std::vector<double> droppedS, share;
    failed = 0;
    for (int r = 0; r < std::min(rounds, 3); ++r) {
        const PageRun ours = scan(w, QStringLiteral("198.18.61.2"), 1024, wait);
        if (ours.rows != 1024) {
            std::fprintf(stderr, "round %d: %d rows; left out\n", r, ours.rows);
            ++failed;
            continue;
        }
        droppedS.push_back(ours.seconds);
        share.push_back(ours.seconds / bound);
    }
    std::printf("ports 1-1024 of a host that drops every packet, wait %.1f s, bound %.1f s:\n", wait,
                bound);
    printSpread("  page, Scan In Parallel", "s", droppedS, failed);
    printSpread("  time / bound (at most 1.10)", "x", share, failed);
    std::fflush(stdout);

    // 3. CPU and memory per port over growing ranges.
    std::printf("CPU and resident memory per port over growing ranges (refusing ports):\n");
    for (const int ports : {1024, 4096, 16384}) {
        std::vector<double> cpuUs, rssBytes;
        failed = 0;
        for (int r = 0; r < 3; ++r) {
            const PageRun run = scan(w, loopback, ports, 0.5);
            if (run.rows != ports) {
                ++failed;
                continue;
            }
            cpuUs.push_back(run.cpu / ports * 1e6);
            rssBytes.push_back(static_cast<double>(run.rssGrowthKiB) * 1024.0 / ports);
        }
        std::printf(" %d ports:\n", ports);
        printSpread("  CPU per port", "us", cpuUs, failed);
        printSpread("  resident growth per port (its row included)", "B", rssBytes, failed);
    }
    return 0;
}
