#include "DualStackChain.h"

#include <string>

#ifndef UVV_NFQ_DELAY_PATH
#error "UVV_NFQ_DELAY_PATH must name the nfq_delay helper"
#endif

namespace uvv::test {

namespace {

// An IPv6 address on a link end, usable at once (no duplicate address detection).
void addAddress(NetNamespace& ns, const std::string& device, const std::string& address) {
    ns.exec("ip -6 addr add " + address + " dev " + device + " nodad");
}

void makeIpv6Router(NetNamespace& ns) {
    ns.sysctl("net.ipv6.conf.all.forwarding", "1");
    ns.sysctl("net.ipv6.icmp.ratelimit", "0");
}

}  // namespace

DualStackChain::DualStackChain(int delayMs)
    : chain(0), bed(chain.bed), client(chain.client), r1(chain.r1), r2(chain.r2), target(chain.target) {
    addAddress(client, "to-r1", "fd00:1::2/64");
    addAddress(r1, "to-client", "fd00:1::1/64");
    addAddress(r1, "to-r2", "fd00:2::1/64");
    addAddress(r2, "to-r1", "fd00:2::2/64");
    addAddress(r2, "to-target", "fd00:3::1/64");
    addAddress(target, "to-r2", "fd00:3::2/64");
    makeIpv6Router(r1);
    makeIpv6Router(r2);
    client.exec("ip -6 route add default via fd00:1::1");
    r1.exec("ip -6 route add default via fd00:2::2");
    r2.exec("ip -6 route add fd00:1::/64 via fd00:2::1");
    target.exec("ip -6 route add default via fd00:3::1");
    r2.exec("ip -6 route add blackhole fd00:9::/64");
    if (delayMs > 0) {
        // One helper holds both families' packets: the queue gets every packet its rules send.
        bed.spawn(r1, {UVV_NFQ_DELAY_PATH, "0", std::to_string(delayMs)}, "ready");
        r1.exec("iptables-legacy -A FORWARD -i to-client -j NFQUEUE --queue-num 0");
        r1.exec("ip6tables-legacy -A FORWARD -i to-client -j NFQUEUE --queue-num 0");
    }
    // A fresh IPv6 path may drop its first forwarded packets while the links settle: the chain is
    // ready once the target answers the client.
    for (int attempt = 0; attempt < 10; ++attempt)
        if (client.run(std::string("ping -6 -n -c 1 -W 1 ") + kTarget6).status == 0) break;
}

}  // namespace uvv::test
