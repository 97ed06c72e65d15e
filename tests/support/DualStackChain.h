#pragma once

// The routed chain of RoutedChain with IPv6 beside IPv4 on every link, in unique-local fd00::/8
// addresses:
//   client fd00:1::2/64 | r1 fd00:1::1/64, fd00:2::1/64 | r2 fd00:2::2/64, fd00:3::1/64 |
//   target fd00:3::2/64; the silent network fd00:9::/64 is a blackhole route in r2.
// Both routers forward IPv6 with their ICMPv6 rate limit off, so each answers "time exceeded" to
// every probe. With a delay, r1 holds every packet of either family that comes from the client
// for that many milliseconds (the replies pass undelayed).

#include "support/NetNamespace.h"

namespace uvv::test {

struct DualStackChain {
    static constexpr const char* kClient6 = "fd00:1::2";
    static constexpr const char* kR1Near6 = "fd00:1::1";
    static constexpr const char* kR2Near6 = "fd00:2::2";
    static constexpr const char* kTarget6 = "fd00:3::2";
    static constexpr const char* kSilent6 = "fd00:9::9";

    explicit DualStackChain(int delayMs = 0);

    RoutedChain chain;
    NetTestBed& bed;
    NetNamespace& client;
    NetNamespace& r1;
    NetNamespace& r2;
    NetNamespace& target;
};

}  // namespace uvv::test
