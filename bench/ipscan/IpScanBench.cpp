// The IP scanner's parallel mode beside nmap on the same ranges and the same DNS server, in
// network namespaces this benchmark builds: a client and a server (198.18.31.1 and .2 on one
// link). The server runs nsd with the reverse zones and answers echoes for every address of
// 198.18.32.0/20 (a local route); of 198.18.50.0/24 only ten addresses exist. Every figure is a
// median over rounds with its spread; ours and nmap's rounds alternate.
//   1. reverse sweep of 198.18.50.0/24: the sweep engine with names only, beside nmap -sL;
//   2. the same with the alive check: the engine, and the page from its Start click to
//      "Finished Scanning" (its 80 ms end-of-run pause included), beside nmap -sn -R;
//   3. CPU per address and resident memory of the engine over 256, 1024 and 4096 addresses
//      that all answer, to show both flat with the range size.
// nmap runs as this process does (root), with --dns-servers naming the same nsd.
// Usage: ip_scan_bench [ROUNDS]   (needs root, nmap and nsd)
#include "WindowHarness.h"
#include "support/NetNamespace.h"
#include "support/NmapBed.h"
#include "support/NsdServer.h"
#include "support/SelfUsage.h"
#include "support/Spread.h"

#include "dns/core/DnsResolver.h"
#include "icmp/core/ParallelSweep.h"
#include "icmp/ui/IpScannerPage.h"
#include "platform/LinuxIcmpService.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace uvv;
using uvv::bench::printSpread;
using uvv::test::NetNamespace;
using uvv::test::NetTestBed;
using uvv::test::NsdServer;

constexpr const char* kServer = "198.18.31.2";

// A reverse zone for 198.18.N.0/24 with a PTR for every address whose last part is a multiple of
// `every` (1: all of them).
test::NsdZone reverseZone(int third, int every) {
    QString text = QStringLiteral("$ORIGIN %1.18.198.in-addr.arpa.\n$TTL 60\n"
                                  "@ IN SOA ns.bench.test. hostmaster.bench.test. 1 3600 600 86400 60\n"
                                  "@ IN NS ns.bench.test.\n")
                       .arg(third);
    for (int i = 0; i < 256; i += every)
        text += QStringLiteral("%1 IN PTR host-%2-%1.bench.test.\n").arg(i).arg(third);
    return {QStringLiteral("%1.18.198.in-addr.arpa").arg(third), text};
}

double seconds(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e9; }

// Runs nmap in the client namespace; its wall time, and how many hosts it reported up (or -1).
struct NmapRun {
    double seconds = -1;
    int up = -1;
};
NmapRun nmap(const NetNamespace& client, const std::string& args) {
    QElapsedTimer clock;
    clock.start();
    const test::CommandResult r =
        client.run("nmap " + args + " --dns-servers " + kServer + " -oG - 2>&1");
    NmapRun run;
    if (r.status != 0) {
        std::fprintf(stderr, "nmap %s failed: %s\n", args.c_str(), r.output.c_str());
        return run;
    }
    run.seconds = seconds(clock);
    std::smatch m;
    if (std::regex_search(r.output, m, std::regex(R"(\(([0-9]+) hosts? up\))")))
        run.up = std::stoi(m[1].str());
    return run;
}

struct EngineRun {
    double seconds = 0;
    double cpu = 0;
    long rssGrowthKiB = 0;
    int named = 0;
    int alive = 0;
};

// One run of the sweep engine over `count` addresses from `first` (198.18.x.y text by index).
EngineRun engine(const SweepServices& services, IcmpService* icmp, quint32 first, int count) {
    auto addressAt = [first](int i) { return QHostAddress(first + quint32(i)).toString(); };
    ParallelSweep sweep(services, icmp, 500, addressAt, count);
    EngineRun run;
    sweep.onName = [&run](int, const QString& name) { run.named += name.isEmpty() ? 0 : 1; };
    sweep.onEcho = [&run](int, AliveCheck c) {
        run.alive += c.outcome == AliveCheck::Outcome::Answered ? 1 : 0;
    };
    StopSignal stop;
    const long rssBefore = bench::residentKiB();
    const double cpuBefore = bench::cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    QCoro::waitFor(sweep.run(&stop));
    run.seconds = seconds(clock);
    run.cpu = bench::cpuSeconds() - cpuBefore;
    run.rssGrowthKiB = bench::residentKiB() - rssBefore;
    return run;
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
    if (const QString why = NsdServer::unavailableReason(); !why.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }

    NetTestBed bed;
    NetNamespace& client = bed.addNamespace("client");
    NetNamespace& server = bed.addNamespace("server");
    bed.link(client, "198.18.31.1/24", server, "198.18.31.2/24");
    server.exec("ip route add local 198.18.32.0/20 dev lo");
    for (int i = 1; i <= 250; i += 25) server.exec("ip addr add 198.18.50." + std::to_string(i) + "/32 dev lo");
    server.sysctl("net.ipv4.icmp_msgs_per_sec", "1000000");
    server.sysctl("net.ipv4.icmp_msgs_burst", "1000000");
    bed.route(client, "198.18.32.0/20", kServer);
    bed.route(client, "198.18.50.0/24", kServer);
    bed.setPingGroupRange(client, "0 2147483647");

    QList<test::NsdZone> zones;
    for (int third = 32; third < 48; ++third) zones << reverseZone(third, 1);
    zones.prepend(reverseZone(50, 4));
    NsdServer::Options options;
    options.address = QString::fromLatin1(kServer);
    options.netns = QString::fromStdString(server.name());
    options.rateLimit = 0;
    NsdServer nsd(zones, options);
    if (!nsd.start()) {
        std::fprintf(stderr, "nsd: %s\n", qPrintable(nsd.error()));
        return 1;
    }
    QTemporaryDir dir;
    const QString resolvConf = dir.filePath(QStringLiteral("resolv.conf"));
    const QString hosts = dir.filePath(QStringLiteral("hosts"));
    {
        QFile conf(resolvConf), none(hosts);
        if (!conf.open(QIODevice::WriteOnly) || !none.open(QIODevice::WriteOnly)) return 1;
        conf.write("nameserver 198.18.31.2\n");
    }

    test::ThreadNamespaceVisit visit;
    visit.enter(client);
    SweepServices services;
    services.makeDnsResolver = [resolvConf] { return std::make_unique<DnsResolver>(resolvConf); };
    services.hostsFile = hosts;
    LinuxIcmpService icmp(LinuxIcmpService::SocketKind::Datagram);
    const quint32 sparse = QHostAddress(QStringLiteral("198.18.50.0")).toIPv4Address();
    const quint32 dense = QHostAddress(QStringLiteral("198.18.32.0")).toIPv4Address();
    engine(services, &icmp, dense, 256);  // warm-up: the registry is read once

    // 1. Names only, beside nmap -sL.
    std::vector<double> ours, theirs, ratio;
    int failed = 0;
    for (int r = 0; r < rounds; ++r) {
        const EngineRun run = engine(services, nullptr, sparse, 256);
        const NmapRun list = nmap(client, "-sL 198.18.50.0/24");
        if (run.named != 64 || list.seconds < 0) {
            std::fprintf(stderr, "round %d: %d names, nmap %.3f s; left out\n", r, run.named, list.seconds);
            ++failed;
            continue;
        }
        ours.push_back(run.seconds * 1000);
        theirs.push_back(list.seconds * 1000);
        ratio.push_back(run.seconds / list.seconds);
    }
    std::printf("reverse sweep of a /24 (64 names), %d rounds\n", rounds);
    printSpread("  engine, names only", "ms", ours, failed);
    printSpread("  nmap -sL", "ms", theirs, failed);
    printSpread("  engine / nmap -sL", "x", ratio, failed);

    // 2. With the alive check, beside nmap -sn -R.
    test::WindowHarness w(QString(), services.makeDnsResolver);
    w.window().platform().icmp = &icmp;
    w.window().findChild<IpScannerPage*>()->sweepServices().hostsFile = hosts;
    w.selectTool(2);
    w.find<QCheckBox>(QStringLiteral("IPScanParallel"))->setChecked(true);
    w.find<QLineEdit>(QStringLiteral("StartIP"))->setText(QStringLiteral("198.18.50.0"));
    w.find<QLineEdit>(QStringLiteral("EndIP"))->setText(QStringLiteral("255"));
    auto* start = w.find<QPushButton>(QStringLiteral("IPScanStart"));
    auto* table = w.find<QTreeWidget>(QStringLiteral("IPSCANLV"));
    std::vector<double> engineMs, pageMs, nmapMs, engineRatio, pageRatio;
    failed = 0;
    for (int r = 0; r < rounds; ++r) {
        const EngineRun run = engine(services, &icmp, sparse, 256);
        QElapsedTimer clock;
        clock.start();
        w.clickAndSettle(start);
        const double page = seconds(clock);
        int pageAlive = 0;
        for (int i = 0; i < table->topLevelItemCount(); ++i)
            pageAlive += table->topLevelItem(i)->text(2) == QStringLiteral("Yes") ? 1 : 0;
        const NmapRun ping = nmap(client, "-sn -R 198.18.50.0/24");
        if (run.alive != 10 || pageAlive != 10 || ping.up != 10) {
            std::fprintf(stderr, "round %d: alive %d (engine) %d (page) %d (nmap); left out\n", r,
                         run.alive, pageAlive, ping.up);
            ++failed;
            continue;
        }
        engineMs.push_back(run.seconds * 1000);
        pageMs.push_back(page * 1000);
        nmapMs.push_back(ping.seconds * 1000);
        engineRatio.push_back(run.seconds / ping.seconds);
        pageRatio.push_back(page / ping.seconds);
    }
    std::printf("sweep of a /24 with the alive check (10 hosts up), %d rounds\n", rounds);
    printSpread("  engine, names and echoes", "ms", engineMs, failed);
    printSpread("  page, Start to Finished", "ms", pageMs, failed);
    printSpread("  nmap -sn -R", "ms", nmapMs, failed);
    printSpread("  engine / nmap -sn", "x", engineRatio, failed);
    printSpread("  page / nmap -sn", "x", pageRatio, failed);

    // 3. Flat with the range size: every address answers and has a name.
    std::printf("engine over ranges where every address answers and has a name\n");
    for (const int count : {256, 1024, 4096}) {
        std::vector<double> cpuPerAddress, msPerAddress, rss;
        failed = 0;
        for (int r = 0; r < std::max(3, rounds / 2); ++r) {
            const EngineRun run = engine(services, &icmp, dense, count);
            if (run.named != count || run.alive != count) {
                std::fprintf(stderr, "%d addresses: %d named, %d alive; left out\n", count,
                             run.named, run.alive);
                ++failed;
                continue;
            }
            cpuPerAddress.push_back(run.cpu / count * 1e6);
            msPerAddress.push_back(run.seconds / count * 1e3);
            rss.push_back(static_cast<double>(run.rssGrowthKiB));
        }
        char label[64];
        std::snprintf(label, sizeof label, "  %5d: CPU per address", count);
        printSpread(label, "us", cpuPerAddress, failed);
        std::snprintf(label, sizeof label, "  %5d: time per address", count);
        printSpread(label, "ms", msPerAddress, failed);
        std::snprintf(label, sizeof label, "  %5d: resident growth", count);
        printSpread(label, "KiB", rss, failed);
    }
    std::printf("  resident memory after all runs: %ld KiB\n", bench::residentKiB());
    return 0;
}
