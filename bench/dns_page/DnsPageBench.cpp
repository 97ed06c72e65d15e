// Lists a 50-record response on the DNS page of the real main window (offscreen) and reports how
// much time the listing takes beyond its pacing of one 50 ms activity tick per row. The resolver
// answers from memory, so only the page's own work is measured.
#include "WindowHarness.h"
#include "support/Spread.h"

#include "dns/core/DnsAddressTool.h"
#include "dns/core/DnsResolver.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTreeWidget>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

using namespace uvv;

class MemoryResolver : public DnsResolver {
public:
    explicit MemoryResolver(std::shared_ptr<const DnsResponse> response)
        : DnsResolver(QStringLiteral("/nonexistent/resolv.conf")), response_(std::move(response)) {}
    QCoro::Task<std::shared_ptr<const DnsResponse>> Query(QString, int, int,
                                                          const StopSignal*) override {
        LastError = 0;
        co_return response_;
    }

private:
    std::shared_ptr<const DnsResponse> response_;
};

// Records of every common layout, spread over the three sections.
std::shared_ptr<DnsResponse> response(int records) {
    auto r = std::make_shared<DnsResponse>();
    for (int i = 0; i < records; ++i) {
        DnsRecord rec;
        rec.Name = QStringLiteral("host%1.example.test").arg(i);
        rec.Class = 1;
        rec.TTL = 3600 + i;
        switch (i % 5) {
        case 0: rec.Type = 1; rec.addr = DnsAddressTool::TextToAddress(QStringLiteral("198.18.0.%1").arg(i)); break;
        case 1: rec.Type = 15; rec.Preference = 10; rec.Exchange = QStringLiteral("mail.example.test"); break;
        case 2: rec.Type = 6; rec.server = QStringLiteral("ns1.example.test"); rec.EMail = QStringLiteral("h.example.test");
                rec.Serial = 1; rec.Refresh = 7200; rec.Retry = 600; rec.Expire = 1209600; rec.MinTtl = 300; break;
        case 3: rec.Type = 16; rec.String = QStringLiteral("text record %1").arg(i); break;
        default: rec.Type = 28; rec.Data = QByteArray(16, '\x20'); break;
        }
        if (i < records / 2) r->Answers.append(rec);
        else if (i < records * 3 / 4) r->Authority.append(rec);
        else r->Additional.append(rec);
    }
    return r;
}

// Time to list `records` rows, or nothing when the page listed another number of rows.
std::optional<double> listMs(int records) {
    test::WindowHarness window(QString(), [records] { return std::make_unique<MemoryResolver>(response(records)); });
    window.find<QComboBox>(QStringLiteral("DNSServer"))->setEditText(QStringLiteral("127.0.0.1"));
    window.find<QComboBox>(QStringLiteral("HostNameBox"))->setEditText(QStringLiteral("example.test"));
    auto* button = window.find<QPushButton>(QStringLiteral("DNSQuery"));
    QElapsedTimer clock;
    clock.start();
    button->click();
    window.runToEnd();
    const double ms = clock.nsecsElapsed() / 1e6;
    const int rows = window.find<QTreeWidget>(QStringLiteral("DNSLV"))->topLevelItemCount();
    if (rows != records) {
        std::fprintf(stderr, "listed %d rows of %d; run left out\n", rows, records);
        return std::nullopt;
    }
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kRecords = 50;
    constexpr int kRuns = 7;
    const double pacing = kRecords * 50.0;
    // Each run lists an empty response and a full one in turn; the listing is their difference.
    std::vector<double> listing, ratio;
    int failed = 0;
    for (int i = 0; i < kRuns; ++i) {
        const auto empty = listMs(0);
        const auto full = listMs(kRecords);
        if (!empty || !full) {
            ++failed;
            continue;
        }
        listing.push_back(*full - *empty);
        ratio.push_back((*full - *empty) / pacing);
    }
    std::printf("listing %d rows, pacing %.0f ms (one 50 ms tick per row)\n", kRecords, pacing);
    uvv::bench::printSpread("listing time", "ms", listing, failed);
    uvv::bench::printSpread("listing / pacing", "x", ratio, failed);
    if (listing.empty()) return 1;
    return 0;
}
