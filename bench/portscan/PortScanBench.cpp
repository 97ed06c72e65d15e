// Scans a run of closed loopback ports on the Port Scanner page of the real main window
// (offscreen), locally and remotely, and reports the time taken beyond the page's own pacing
// (50 ms activity tick per port, plus 0.1 s per local port, plus the wait), the CPU used, and the
// open descriptors before and after. The ports are scanned in rounds, and each figure is given as
// the median over the rounds with its quartiles and range.
//   portscan_bench [ports] [wait seconds] [rounds]      defaults: 1000 ports, wait 0, 5 rounds
#include "WindowHarness.h"
#include "support/FreePorts.h"
#include "support/SelfUsage.h"
#include "support/Spread.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace uvv;
using uvv::bench::descriptors;
using uvv::bench::freeRun;
using uvv::bench::cpuSeconds;

struct Round {
    double seconds;
    double cpu;
    int rows;
};

// Scans ports first .. first+ports-1 once and times it.
Round scanOnce(test::WindowHarness& w, int first, int ports) {
    w.find<QLineEdit>(QStringLiteral("ScanBeginPort"))->setText(QString::number(first));
    w.find<QLineEdit>(QStringLiteral("ScanEndPort"))->setText(QString::number(first + ports - 1));
    const double cpuBefore = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    w.find<QPushButton>(QStringLiteral("ScanPortsButton"))->click();
    w.runToEnd();
    return {clock.nsecsElapsed() / 1e9, cpuSeconds() - cpuBefore,
            w.find<QTreeWidget>(QStringLiteral("PORTSCANLV"))->topLevelItemCount()};
}

// Scans `rounds` consecutive runs of `perRound` ports and prints the spread over the rounds of
// the time against the pacing, the overhead and the CPU share.
void measure(test::WindowHarness& w, bool remote, int first, int rounds, int perRound,
             double wait) {
    (remote ? w.find<QRadioButton>(QStringLiteral("ScanRemotePorts"))
            : w.find<QRadioButton>(QStringLiteral("ScanLocalPorts")))->click();
    w.find<QLineEdit>(QStringLiteral("PortScanIP"))->setText(QStringLiteral("127.0.0.1"));
    w.find<QLineEdit>(QStringLiteral("PScanMS"))->setText(QString::number(wait));
    const double pacing = perRound * (0.05 + wait + (remote ? 0.0 : 0.1));
    const int fdBefore = descriptors();
    std::vector<double> ratio, overhead, cpuShare;
    int failed = 0;
    for (int r = 0; r < rounds; ++r) {
        const Round round = scanOnce(w, first + r * perRound, perRound);
        if (round.rows != perRound) {
            std::fprintf(stderr, "round %d listed %d rows of %d; left out\n", r, round.rows,
                         perRound);
            ++failed;
            continue;
        }
        ratio.push_back(round.seconds / pacing);
        overhead.push_back((round.seconds - pacing) / pacing * 100.0);
        cpuShare.push_back(round.cpu / round.seconds * 100.0);
    }
    std::printf("%s: %d rounds of %d closed ports, wait %.2f s, pacing %.2f s a round, "
                "descriptors %d -> %d\n",
                remote ? "remote" : "local", rounds, perRound, wait, pacing, fdBefore,
                descriptors());
    uvv::bench::printSpread("  time / pacing", "x", ratio, failed);
    uvv::bench::printSpread("  overhead", "%", overhead, failed);
    uvv::bench::printSpread("  CPU share of the time", "%", cpuShare, failed);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int ports = argc > 1 ? std::atoi(argv[1]) : 1000;
    const double wait = argc > 2 ? std::atof(argv[2]) : 0.0;
    const int rounds = std::max(1, argc > 3 ? std::atoi(argv[3]) : 5);
    const int perRound = ports / rounds;
    const int first = perRound > 0 ? freeRun(perRound * rounds) : 0;
    if (first == 0) {
        std::fprintf(stderr, "no run of %d free ports\n", ports);
        return 1;
    }
    test::WindowHarness w;
    w.window().SelectTool(7);
    measure(w, false, first, rounds, perRound, wait);
    measure(w, true, first, rounds, perRound, wait);
    return 0;
}
