// Time per A query against one nsd on loopback, three ways over the same query file:
// - DnsResolver, every query in this process;
// - dig -f (batch mode), with the median time of one-query dig runs taken off, so that its
//   process start-up is not counted;
// - res_query_floor, a plain C loop over res_nquery, the floor for a blocking query.
// Then, against an nsd in a network namespace of the bench's own, DnsResolver over IPv6 beside
// dig -6 -f, dig's start-up taken off the same way.
// Each figure is the median over rounds of the time per query in a round, with the quartiles and
// the lowest and highest round beside it. A round with any failed query is reported and left
// out. nsd runs with its response rate limit off. Needs root (nsd binds port 53 on 127.53.7.1,
// and the namespace).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "dns/core/DnsAddressTool.h"
#include "dns/core/DnsResolver.h"
#include "support/NsdServer.h"
#include "support/Spread.h"

namespace {

using uvv::test::NsdServer;

constexpr int kRounds = 21;
constexpr int kQueries = 500;  // per round
const QString kName = QStringLiteral("www.bench.test");

struct Figure {
    std::vector<double> perQueryMicros;  // one per successful round
    int failedRounds = 0;
    QString lastFailure;
};

using uvv::bench::median;

// Waits up to a minute for `process` to end; false, with its exit code and error output in
// `failure`, unless it ended normally with code 0.
bool finishedCleanly(QProcess& process, const QString& name, QString& failure) {
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == 0)
        return true;
    failure = QStringLiteral("%1 exit %2: %3")
                  .arg(name)
                  .arg(process.exitCode())
                  .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
    return false;
}

void print(const char* label, const Figure& f) {
    uvv::bench::printSpread(label, "us/query", f.perQueryMicros, f.failedRounds);
    if (f.failedRounds) std::printf("%-28s last failure: %s\n", "", qPrintable(f.lastFailure));
}

void printRatio(const char* label, const Figure& a, const Figure& b) {
    if (a.perQueryMicros.empty() || b.perQueryMicros.empty()) {
        std::printf("%-28s n/a (a figure has no successful round)\n", label);
        return;
    }
    std::printf("%-28s %.2f\n", label, median(a.perQueryMicros) / median(b.perQueryMicros));
}

// One round of kQueries through DnsResolver; the time per query, or nothing when one failed.
std::optional<double> resolverRound(uvv::DnsResolver& resolver, QString& failure) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kQueries; ++i) {
        const auto response = QCoro::waitFor(resolver.Query(kName, 1, 1));
        if (!response || response->Answers.Count() != 1) {
            failure = QStringLiteral("query %1: LastError %2").arg(i).arg(resolver.LastError);
            return std::nullopt;
        }
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1000.0 / kQueries;
}

// Runs a query tool expecting `queries` answers; the wall time in microseconds, or nothing.
std::optional<double> runBatch(const QString& program, const QStringList& args, int queries,
                               QString& failure) {
    QProcess tool;
    QElapsedTimer timer;
    timer.start();
    tool.start(program, args);
    if (!finishedCleanly(tool, program, failure)) return std::nullopt;
    const double micros = static_cast<double>(timer.nsecsElapsed()) / 1000.0;
    const qsizetype answered = tool.readAllStandardOutput().count("status: NOERROR");
    if (answered != queries) {
        failure = QStringLiteral("%1 answered %2 of %3").arg(program).arg(answered).arg(queries);
        return std::nullopt;
    }
    return micros;
}

// Runs dig over `file` expecting `queries` answers (EDNS on, as DnsResolver asks); the wall time
// in microseconds, or nothing.
std::optional<double> runDig(const QString& server, const QString& file, int queries,
                             QString& failure) {
    return runBatch(QStringLiteral("dig"),
                    {QLatin1Char('@') + server, QStringLiteral("+tries=1"),
                     QStringLiteral("+time=2"), QStringLiteral("-f"), file},
                    queries, failure);
}

// A batch tool's time per query: each batch run less the median one-query run (its start-up,
// handshake and one query), over the queries left.
void takeOffStartUp(Figure& figure, const std::vector<double>& batches,
                    const std::vector<double>& singles) {
    if (singles.empty()) {
        figure.failedRounds += static_cast<int>(batches.size());
        return;
    }
    const double single = median(singles);
    for (const double batch : batches)
        figure.perQueryMicros.push_back((batch - single) / (kQueries - 1));
}

// One round of res_query_floor; the time per query, or nothing when a query failed.
std::optional<double> floorRound(const QString& server, const QString& file, QString& failure) {
    QProcess loop;
    loop.start(QStringLiteral(UVV_RES_QUERY_FLOOR), {server, file});
    if (!finishedCleanly(loop, QStringLiteral("res_query_floor"), failure)) return std::nullopt;
    const QList<QByteArray> fields = loop.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 3 || fields[0].toInt() != kQueries || fields[1].toInt() != 0) {
        failure =
            QStringLiteral("res_query_floor: %1 queries, %2 failed")
                .arg(QString::fromLatin1(fields.value(0)), QString::fromLatin1(fields.value(1)));
        return std::nullopt;
    }
    return fields[2].toDouble() / 1000.0 / kQueries;
}

bool writeQueries(const QString& path, int count) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    for (int i = 0; i < count; ++i) f.write((kName + QStringLiteral(" A\n")).toLatin1());
    return true;
}

// A network namespace of the bench's own, its loopback up with 198.18.53.1 and fd00:53::1;
// deleted again on destruction.
class BenchNamespace {
public:
    BenchNamespace() : name_(QStringLiteral("uvv-dnsbench-%1").arg(QCoreApplication::applicationPid())) {
        ok_ = ip({QStringLiteral("netns"), QStringLiteral("add"), name_}) &&
              ip({QStringLiteral("-n"), name_, QStringLiteral("link"), QStringLiteral("set"),
                  QStringLiteral("lo"), QStringLiteral("up")}) &&
              ip({QStringLiteral("-n"), name_, QStringLiteral("addr"), QStringLiteral("add"),
                  QStringLiteral("198.18.53.1/32"), QStringLiteral("dev"), QStringLiteral("lo")}) &&
              ip({QStringLiteral("-n"), name_, QStringLiteral("addr"), QStringLiteral("add"),
                  QStringLiteral("fd00:53::1/128"), QStringLiteral("dev"), QStringLiteral("lo"),
                  QStringLiteral("nodad")});
    }
    ~BenchNamespace() { ip({QStringLiteral("netns"), QStringLiteral("delete"), name_}); }
    BenchNamespace(const BenchNamespace&) = delete;
    BenchNamespace& operator=(const BenchNamespace&) = delete;
    bool ok() const { return ok_; }
    const QString& name() const { return name_; }

private:
    static bool ip(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("ip"), args);
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    }
    QString name_;
    bool ok_ = false;
};

// DnsResolver over IPv6 beside dig -6, in a namespace; false when the test bed cannot be built.
bool transportBench(const QString& many, const QString& one) {
    BenchNamespace ns;
    if (!ns.ok()) {
        std::fprintf(stderr, "cannot build the namespace\n");
        return false;
    }
    const QString v6 = QStringLiteral("fd00:53::1");
    NsdServer::Options options;
    options.address = QStringLiteral("198.18.53.1");
    options.moreAddresses = {v6};
    options.netns = ns.name();
    options.rateLimit = 0;
    NsdServer server({{QStringLiteral("bench.test"),
                       QStringLiteral("$ORIGIN bench.test.\n$TTL 60\n"
                                      "@ IN SOA ns.bench.test. h.bench.test. 1 60 60 60 60\n"
                                      "@ IN NS ns.bench.test.\nns IN A 198.18.53.1\n"
                                      "www IN A 192.0.2.80\n")}},
                     options);
    if (!server.start()) {
        std::fprintf(stderr, "cannot start nsd in the namespace: %s\n", qPrintable(server.error()));
        return false;
    }
    const QStringList inNs = {QStringLiteral("netns"), QStringLiteral("exec"), ns.name()};
    const QStringList digArgs = inNs + QStringList{QStringLiteral("dig"), QStringLiteral("-6"),
                                                   QLatin1Char('@') + v6, QStringLiteral("+tries=1"),
                                                   QStringLiteral("+time=2"), QStringLiteral("-f")};

    Figure overV6, dig6;
    std::vector<double> digBatches, digSingles;
    const bool ran = uvv::test::runInNetns(ns.name(), [&] {
        uvv::DnsResolver plain;
        plain.ServerAddress = uvv::DnsAddressTool::TextToAddress(v6);
        plain.Timeout = 2000;
        QString warmUp;
        resolverRound(plain, warmUp);  // not counted
        for (int round = 0; round < kRounds; ++round) {
            if (const auto t = resolverRound(plain, overV6.lastFailure))
                overV6.perQueryMicros.push_back(*t);
            else
                ++overV6.failedRounds;
            QString failure;
            if (const auto t = runBatch(QStringLiteral("ip"), digArgs + QStringList{many}, kQueries, failure))
                digBatches.push_back(*t);
            else
                dig6.lastFailure = failure;
            if (const auto t = runBatch(QStringLiteral("ip"), digArgs + QStringList{one}, 1, failure))
                digSingles.push_back(*t);
        }
    });
    if (!ran) {
        std::fprintf(stderr, "cannot enter the namespace\n");
        return false;
    }
    dig6.failedRounds = kRounds - static_cast<int>(digBatches.size());
    takeOffStartUp(dig6, digBatches, digSingles);

    std::printf("\n%d rounds of %d A queries each against nsd on %s in a namespace\n", kRounds,
                kQueries, qPrintable(v6));
    print("DnsResolver over IPv6", overV6);
    print("dig -6 -f (start-up off)", dig6);
    printRatio("dig -6 / DnsResolver IPv6", dig6, overV6);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (const QString reason = NsdServer::unavailableReason(); !reason.isEmpty()) {
        std::printf("dns_bench skipped: %s\n", qPrintable(reason));
        return 0;
    }
    NsdServer::Options options;
    options.address = QStringLiteral("127.53.7.1");
    options.rateLimit = 0;  // nsd's default of 200 answers a second would throttle every loop
    NsdServer server({{QStringLiteral("bench.test"),
                       QStringLiteral("$ORIGIN bench.test.\n$TTL 60\n"
                                      "@ IN SOA ns.bench.test. h.bench.test. 1 60 60 60 60\n"
                                      "@ IN NS ns.bench.test.\nns IN A 127.53.7.1\n"
                                      "www IN A 192.0.2.80\n")}},
                     options);
    if (!server.start()) {
        std::fprintf(stderr, "cannot start nsd: %s\n", qPrintable(server.error()));
        return 1;
    }
    QTemporaryDir dir;
    const QString many = dir.filePath(QStringLiteral("queries.txt"));
    const QString one = dir.filePath(QStringLiteral("one.txt"));
    if (!dir.isValid() || !writeQueries(many, kQueries) || !writeQueries(one, 1)) {
        std::fprintf(stderr, "cannot write the query files\n");
        return 1;
    }

    uvv::DnsResolver resolver;
    resolver.ServerAddress = server.serverAddress();
    resolver.Timeout = 2000;
    QString warmUp;
    resolverRound(resolver, warmUp);  // caches and nsd warm up; not counted

    Figure ours, dig, floor;
    std::vector<double> digBatches, digSingles;  // wall times of whole dig runs, microseconds
    int digSingleFailures = 0;
    QProcess version;
    version.setStandardOutputFile(QProcess::nullDevice());
    version.setStandardErrorFile(QProcess::nullDevice());
    version.start(QStringLiteral("dig"), {QStringLiteral("-v")});
    const bool haveDig = version.waitForFinished(10000) && version.exitCode() == 0;
    // The three kinds take turns within each round, so that a slow stretch of the machine falls
    // on all of them alike.
    for (int round = 0; round < kRounds; ++round) {
        if (const auto t = resolverRound(resolver, ours.lastFailure))
            ours.perQueryMicros.push_back(*t);
        else
            ++ours.failedRounds;
        if (const auto t = floorRound(server.address(), many, floor.lastFailure))
            floor.perQueryMicros.push_back(*t);
        else
            ++floor.failedRounds;
        if (!haveDig) continue;
        if (const auto t = runDig(server.address(), many, kQueries, dig.lastFailure))
            digBatches.push_back(*t);
        else
            ++dig.failedRounds;
        if (const auto t = runDig(server.address(), one, 1, dig.lastFailure))
            digSingles.push_back(*t);
        else
            ++digSingleFailures;
    }
    takeOffStartUp(dig, digBatches, digSingles);

    std::printf("%d rounds of %d A queries each against nsd on %s (rate limit off)\n", kRounds,
                kQueries, qPrintable(server.address()));
    print("DnsResolver (in process)", ours);
    print("res_nquery loop (C floor)", floor);
    if (haveDig) {
        print("dig -f (start-up taken off)", dig);
        if (!digSingles.empty())
            std::printf("%-28s median %6.1f us for one query with start-up (%zu runs, %d failed)\n",
                        "dig -f, one query", median(digSingles), digSingles.size(),
                        digSingleFailures);
    } else
        std::printf("%-28s not installed\n", "dig -f");
    printRatio("DnsResolver / C floor", ours, floor);
    if (haveDig) {
        printRatio("dig / C floor", dig, floor);
        printRatio("dig / DnsResolver", dig, ours);
    }
    return transportBench(many, one) ? 0 : 1;
}
