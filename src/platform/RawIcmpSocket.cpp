#include "RawIcmpSocket.h"

#include <linux/icmp.h>
#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <sys/capability.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace uvv {

namespace {

constexpr unsigned kEchoReply = 0;
constexpr unsigned kDestinationUnreachable = 3;
constexpr unsigned kSourceQuench = 4;
constexpr unsigned kTimeExceeded = 11;
constexpr unsigned kParameterProblem = 12;

// Sets cap_net_raw in the given sets of the calling thread to `value`; false when it fails.
bool setNetRaw(std::initializer_list<cap_flag_t> sets, cap_flag_value_t value) {
    cap_t caps = cap_get_proc();
    if (caps == nullptr) return false;
    const cap_value_t netRaw[] = {CAP_NET_RAW};
    bool ok = true;
    for (const cap_flag_t set : sets) ok = ok && cap_set_flag(caps, set, 1, netRaw, value) == 0;
    ok = ok && cap_set_proc(caps) == 0;
    cap_free(caps);
    return ok;
}

std::shared_ptr<IcmpEchoSocket> shared(int fd, int family) {
    if (fd < 0) return nullptr;
    return std::make_shared<IcmpEchoSocket>(fd, family, IcmpEchoSocket::Kind::Raw);
}

}  // namespace

int OpenRawIcmpSocket(int family) {
    if (family == AF_INET6) {
        const int fd = ::socket(AF_INET6, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMPV6);
        if (fd < 0) return -1;
        icmp6_filter filter{};
        ICMP6_FILTER_SETBLOCKALL(&filter);
        ICMP6_FILTER_SETPASS(ICMP6_ECHO_REPLY, &filter);
        ICMP6_FILTER_SETPASS(ICMP6_DST_UNREACH, &filter);
        ICMP6_FILTER_SETPASS(ICMP6_PACKET_TOO_BIG, &filter);
        ICMP6_FILTER_SETPASS(ICMP6_TIME_EXCEEDED, &filter);
        ICMP6_FILTER_SETPASS(ICMP6_PARAM_PROB, &filter);
        ::setsockopt(fd, IPPROTO_ICMPV6, ICMP6_FILTER, &filter, sizeof filter);
        return fd;
    }
    const int fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) return -1;
    icmp_filter filter{};
    filter.data = ~((1u << kEchoReply) | (1u << kDestinationUnreachable) | (1u << kSourceQuench) |
                    (1u << kTimeExceeded) | (1u << kParameterProblem));
    ::setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
    return fd;
}

RawIcmpSockets OpenRawIcmpSocketsAndDropCapability() {
    cap_t caps = cap_get_proc();
    if (caps == nullptr) return {};
    cap_flag_value_t permitted = CAP_CLEAR;
    cap_get_flag(caps, CAP_NET_RAW, CAP_PERMITTED, &permitted);
    cap_free(caps);
    if (permitted != CAP_SET) return {};

    int fd4 = -1;
    int fd6 = -1;
    if (setNetRaw({CAP_EFFECTIVE}, CAP_SET)) {
        fd4 = OpenRawIcmpSocket(AF_INET);
        fd6 = OpenRawIcmpSocket(AF_INET6);
    }
    if (!setNetRaw({CAP_EFFECTIVE, CAP_PERMITTED, CAP_INHERITABLE}, CAP_CLEAR)) {
        std::fprintf(stderr, "cannot drop the capability cap_net_raw; not starting with it\n");
        std::_Exit(EXIT_FAILURE);
    }
    return {shared(fd4, AF_INET), shared(fd6, AF_INET6)};
}

}  // namespace uvv
