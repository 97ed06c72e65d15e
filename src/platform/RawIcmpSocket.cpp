#include "RawIcmpSocket.h"

#include <linux/icmp.h>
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

}  // namespace

int OpenRawIcmpSocket() {
    const int fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) return -1;
    icmp_filter filter{};
    filter.data = ~((1u << kEchoReply) | (1u << kDestinationUnreachable) | (1u << kSourceQuench) |
                    (1u << kTimeExceeded) | (1u << kParameterProblem));
    ::setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
    return fd;
}

SharedRawIcmpSocket::~SharedRawIcmpSocket() { ::close(fd_); }

std::shared_ptr<SharedRawIcmpSocket> OpenRawIcmpSocketAndDropCapability() {
    cap_t caps = cap_get_proc();
    if (caps == nullptr) return nullptr;
    cap_flag_value_t permitted = CAP_CLEAR;
    cap_get_flag(caps, CAP_NET_RAW, CAP_PERMITTED, &permitted);
    cap_free(caps);
    if (permitted != CAP_SET) return nullptr;

    int fd = -1;
    if (setNetRaw({CAP_EFFECTIVE}, CAP_SET)) fd = OpenRawIcmpSocket();
    if (!setNetRaw({CAP_EFFECTIVE, CAP_PERMITTED, CAP_INHERITABLE}, CAP_CLEAR)) {
        std::fprintf(stderr, "cannot drop the capability cap_net_raw; not starting with it\n");
        std::_Exit(EXIT_FAILURE);
    }
    if (fd < 0) return nullptr;
    return std::make_shared<SharedRawIcmpSocket>(fd);
}

}  // namespace uvv
