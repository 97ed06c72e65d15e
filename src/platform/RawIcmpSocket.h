#pragma once

#include "IcmpEchoSocket.h"

#include <sys/socket.h>

#include <memory>

namespace uvv {

// A raw ICMP socket for `family` (AF_INET, or AF_INET6 for ICMPv6) that lets through only the
// message types that can answer an echo request, or -1 with errno set. Needs CAP_NET_RAW in the
// effective set.
int OpenRawIcmpSocket(int family = AF_INET);

// The raw ICMP and ICMPv6 sockets opened once for the whole process, each shared by every echo
// handle of its family that needs a raw socket; its reader hands every answer to the request it
// belongs to. Either may be missing.
struct RawIcmpSockets {
    std::shared_ptr<IcmpEchoSocket> ipv4;
    std::shared_ptr<IcmpEchoSocket> ipv6;
};

// For a program granted cap_net_raw as a permitted capability only (`setcap cap_net_raw+p`):
// raises it into the effective set, opens the raw ICMP and ICMPv6 sockets and drops the
// capability from the effective, permitted and inheritable sets, so that it is never held again.
// Gives the sockets that opened: none when the process does not hold the capability (it is
// dropped all the same). Capabilities belong to a thread: call it before any thread starts.
// Ends the process when the capability cannot be dropped.
RawIcmpSockets OpenRawIcmpSocketsAndDropCapability();

}  // namespace uvv
