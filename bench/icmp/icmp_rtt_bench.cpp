// Round-trip times of the echo engine against iputils ping on the same path at the same time:
// client -- r1 -- r2 -- target in network namespaces, dual stack, with r1 holding the client's
// packets of either family for a fixed delay. The engine and ping (ping -6 for IPv6) each send
// one echo every 50 ms, side by side; the engine's times are its exact measurements in
// microseconds (not the whole milliseconds it reports), ping's are those it prints. Echo i of the
// engine is paired with echo i of ping; a pair where either got no reply is left out. Prints
// median and 90th percentile of the difference, and the median ratio of the paired times with
// its quartiles, for ICMP and ICMPv6 on the ping-socket and the raw-socket path.
// Usage: icmp_rtt_bench [DELAY_MS [COUNT]]   (needs root)
#include <QCoreApplication>
#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/LinuxIcmpService.h"
#include "support/DualStackChain.h"
#include "support/NetNamespace.h"
#include "support/Spread.h"

namespace {

using uvv::LinuxIcmpService;
using uvv::test::DualStackChain;
using uvv::test::RoutedChain;

constexpr auto kInterval = std::chrono::milliseconds(50);

using uvv::bench::quantile;

// Exact engine times in milliseconds by echo index; echoes without a reply are absent.
std::map<int, double> engineTimes(DualStackChain& chain, const QHostAddress& target, int count,
                                  LinuxIcmpService::SocketKind& kind) {
    return chain.client.within([&] {
        LinuxIcmpService service;
        std::map<int, double> times;
        auto handle = service.open(target.protocol());
        if (!handle) {
            std::fprintf(stderr, "%s\n", qPrintable(service.unavailableReason()));
            return times;
        }
        kind = service.lastOpenedKind();
        uvv::EchoRequestOptions options;
        options.Ttl = 64;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) {
            std::this_thread::sleep_until(start + i * kInterval);
            const uvv::EchoReply reply = *QCoro::waitFor(
                handle->send(target, QByteArray(16, 'p'), options, 405, 2000, nullptr));
            if (reply.Status == 0) times[i] = static_cast<double>(reply.RoundTripMicroseconds) / 1e3;
        }
        return times;
    });
}

// ping's times in milliseconds by echo index (icmp_seq - 1).
std::map<int, double> pingTimes(DualStackChain& chain, const QHostAddress& target, int count) {
    // -s 16: the same payload size as the engine's requests (ping needs at least 16 bytes to
    // carry its own send time).
    const bool v6 = target.protocol() == QAbstractSocket::IPv6Protocol;
    const auto result = chain.client.run(std::string("ping ") + (v6 ? "-6 " : "-4 ") + "-n -c " +
                                         std::to_string(count) + " -i 0.05 -s 16 -W 2 " +
                                         target.toString().toStdString());
    std::map<int, double> times;
    const std::regex line(R"(icmp_seq=([0-9]+) .*time=([0-9.]+) ms)");
    for (auto it = std::sregex_iterator(result.output.begin(), result.output.end(), line);
         it != std::sregex_iterator(); ++it)
        times[std::stoi((*it)[1].str()) - 1] = std::stod((*it)[2].str());
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    // The engine waits for its replies in an event loop, as in the window.
    QCoreApplication app(argc, argv);
    const int delayMs = argc > 1 ? std::atoi(argv[1]) : 20;
    const int count = argc > 2 ? std::atoi(argv[2]) : 100;
    const std::string why = uvv::test::NetTestBed::unavailableReason();
    if (!why.empty()) {
        std::printf("icmp_rtt_bench skipped: %s\n", why.c_str());
        return 0;
    }
    DualStackChain chain(delayMs);
    std::printf("held delay %d ms, %d echoes each, engine and ping side by side every %lld ms\n",
                delayMs, count, static_cast<long long>(kInterval.count()));
    std::printf("%-18s %7s %12s %12s %18s %18s %20s\n", "path", "pairs", "engine med", "ping med",
                "diff median", "diff 90th pct", "ratio med (q1..q3)");
    for (const char* target : {RoutedChain::kTarget, DualStackChain::kTarget6})
    for (const char* range : {"0 2147483647", "1 0"}) {
        const QHostAddress address{QString::fromLatin1(target)};
        chain.bed.setPingGroupRange(chain.client, range);
        LinuxIcmpService::SocketKind kind = LinuxIcmpService::SocketKind::Automatic;
        std::map<int, double> engine;
        std::thread engineThread([&] { engine = engineTimes(chain, address, count, kind); });
        const std::map<int, double> ping = pingTimes(chain, address, count);
        engineThread.join();
        std::vector<double> e, p, difference, ratio;
        for (const auto& [index, time] : engine) {
            const auto other = ping.find(index);
            if (other == ping.end()) continue;
            e.push_back(time);
            p.push_back(other->second);
            difference.push_back(time - other->second);
            if (other->second > 0) ratio.push_back(time / other->second);
        }
        const std::string path =
            std::string(address.protocol() == QAbstractSocket::IPv6Protocol ? "ICMPv6 " : "ICMP ") +
            (kind == LinuxIcmpService::SocketKind::Datagram ? "ping socket" : "raw socket");
        if (difference.empty()) {
            std::printf("%-18s no echo answered to both (engine %zu, ping %zu replies)\n",
                        path.c_str(), engine.size(), ping.size());
            continue;
        }
        if (ratio.empty()) ratio.push_back(std::nan(""));  // no pair with a ping time above 0
        std::printf("%-18s %3zu/%-3d %9.3f ms %9.3f ms %+15.3f ms %+15.3f ms %8.4f (%.4f..%.4f)\n",
                    path.c_str(), difference.size(), count, quantile(e, 0.5), quantile(p, 0.5),
                    quantile(difference, 0.5), quantile(difference, 0.9), quantile(ratio, 0.5),
                    quantile(ratio, 0.25), quantile(ratio, 0.75));
    }
    return 0;
}
