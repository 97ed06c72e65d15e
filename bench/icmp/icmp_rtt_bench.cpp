// Round-trip times of the echo engine against iputils ping on the same path: client -- r1 -- r2
// -- target in network namespaces, with r1 holding the client's packets for a fixed delay.
// Prints the median of each and their difference, for the ping-socket and the raw-socket path.
// Usage: icmp_rtt_bench [DELAY_MS [COUNT]]   (needs root)
#include "platform/LinuxIcmpService.h"
#include "support/NetNamespace.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {

using uvv::LinuxIcmpService;
using uvv::test::RoutedChain;

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

std::vector<double> engineTimes(RoutedChain& chain, int count, LinuxIcmpService::SocketKind& kind) {
    return chain.client.within([&] {
        LinuxIcmpService service;
        std::vector<double> times;
        auto handle = service.open();
        if (!handle) {
            std::fprintf(stderr, "%s\n", qPrintable(service.unavailableReason()));
            return times;
        }
        kind = service.lastOpenedKind();
        uvv::EchoRequestOptions options;
        options.Ttl = 64;
        for (int i = 0; i < count; ++i) {
            uvv::EchoReply reply;
            handle->send(::inet_addr(RoutedChain::kTarget), QByteArray(16, 'p'), options, reply,
                         405, 2000);
            if (reply.Status == 0) times.push_back(reply.RoundTripTime);
        }
        return times;
    });
}

std::vector<double> pingTimes(RoutedChain& chain, int count) {
    // -s 16: the same payload size as the engine's requests (ping needs at least 16 bytes to
    // carry its own send time).
    const auto result = chain.client.run("ping -n -c " + std::to_string(count) +
                                         " -i 0.05 -s 16 -W 2 " + RoutedChain::kTarget);
    std::vector<double> times;
    const std::regex time(R"(time=([0-9.]+) ms)");
    for (auto it = std::sregex_iterator(result.output.begin(), result.output.end(), time);
         it != std::sregex_iterator(); ++it)
        times.push_back(std::stod((*it)[1].str()));
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    const int delayMs = argc > 1 ? std::atoi(argv[1]) : 20;
    const int count = argc > 2 ? std::atoi(argv[2]) : 40;
    const std::string why = uvv::test::NetTestBed::unavailableReason();
    if (!why.empty()) {
        std::printf("icmp_rtt_bench skipped: %s\n", why.c_str());
        return 0;
    }
    RoutedChain chain(delayMs);
    std::printf("held delay %d ms, %d echoes each (engine times are whole milliseconds, rounded down)\n",
                delayMs, count);
    std::printf("%-12s %8s %14s %14s %12s\n", "path", "replies", "engine median", "ping median",
                "difference");
    for (const char* range : {"0 2147483647", "1 0"}) {
        chain.bed.setPingGroupRange(chain.client, range);
        LinuxIcmpService::SocketKind kind = LinuxIcmpService::SocketKind::Automatic;
        const std::vector<double> engine = engineTimes(chain, count, kind);
        const std::vector<double> ping = pingTimes(chain, count);
        const double e = median(engine);
        const double p = median(ping);
        std::printf("%-12s %4zu/%-3zu %11.1f ms %11.2f ms %9.2f ms\n",
                    kind == LinuxIcmpService::SocketKind::Datagram ? "ping socket" : "raw socket",
                    engine.size(), ping.size(), e, p, e - p);
    }
    return 0;
}
