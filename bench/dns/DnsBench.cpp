// Round-trip time of one A query through DnsResolver against a local nsd, side by side with dig
// against the same server. dig's figures include starting its process; the batch figure spreads
// one process over many queries. Needs root (nsd binds port 53 on 127.53.7.1).
#include "dns/core/DnsResolver.h"
#include "support/NsdServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using uvv::test::NsdServer;

constexpr int kResolverQueries = 500;
constexpr int kDigRuns = 40;
constexpr int kDigBatch = 100;
const QString kName = QStringLiteral("www.bench.test");

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Runs dig with `queries` questions; returns the wall time in microseconds, or -1 on failure.
double runDig(const QString& server, int queries) {
    QStringList args{QLatin1Char('@') + server, QStringLiteral("-p"), QStringLiteral("53"),
                     QStringLiteral("+tries=1"), QStringLiteral("+time=2")};
    for (int i = 0; i < queries; ++i) args << kName << QStringLiteral("A");
    QProcess dig;
    QElapsedTimer timer;
    timer.start();
    dig.start(QStringLiteral("dig"), args);
    if (!dig.waitForFinished(30000) || dig.exitCode() != 0) return -1;
    const double micros = static_cast<double>(timer.nsecsElapsed()) / 1000.0;
    const QByteArray out = dig.readAllStandardOutput();
    return out.count("status: NOERROR") == queries ? micros : -1;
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

    uvv::DnsResolver resolver;
    resolver.ServerAddress = server.serverAddress();
    resolver.Timeout = 2000;
    std::vector<double> ours;
    for (int i = 0; i < kResolverQueries + 20; ++i) {
        QElapsedTimer timer;
        timer.start();
        const auto response = resolver.Query(kName, 1, 1);
        const double micros = static_cast<double>(timer.nsecsElapsed()) / 1000.0;
        if (!response || response->Answers.Count() != 1) {
            std::fprintf(stderr, "query failed: LastError %d\n", resolver.LastError);
            return 1;
        }
        if (i >= 20) ours.push_back(micros);  // the first queries warm caches up
    }
    const double oursMedian = median(ours);
    std::printf("DnsResolver: median %.1f us per query (%d queries)\n", oursMedian, kResolverQueries);

    std::vector<double> dig;
    for (int i = 0; i < kDigRuns; ++i) {
        const double micros = runDig(server.address(), 1);
        if (micros < 0) {
            std::printf("dig not available or failing; no comparison\n");
            return 0;
        }
        dig.push_back(micros);
    }
    const double digMedian = median(dig);
    std::printf("dig (one process per query): median %.1f us per query (%d runs)\n", digMedian, kDigRuns);
    std::vector<double> batch;
    for (int i = 0; i < 5; ++i) batch.push_back(runDig(server.address(), kDigBatch) / kDigBatch);
    const double batchMedian = median(batch);
    std::printf("dig (%d queries per process): median %.1f us per query\n", kDigBatch, batchMedian);
    std::printf("ratio dig/DnsResolver: %.2f (per process), %.2f (batched)\n", digMedian / oursMedian,
                batchMedian / oursMedian);
    return 0;
}
