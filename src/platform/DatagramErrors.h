#pragma once

#include "platform/NameResolver.h"

#include <QtGlobal>

#include <cstdint>
#include <vector>

namespace uvv {

// An ICMP error that came back for a datagram the socket sent: the system error number
// (ECONNREFUSED for "port unreachable") and where the failed datagram was going.
struct DatagramError {
    int systemError = 0;
    Ipv4Bytes destination{};
    std::uint16_t port = 0;
};

// Asks the kernel to queue the ICMP errors of an IPv4 datagram socket (IP_RECVERR), so that an
// unconnected socket learns that a host it wrote to has no listener. False when it refuses.
bool EnableDatagramErrors(qintptr socket);

// Takes every queued error of the socket, oldest first; never blocks.
std::vector<DatagramError> TakeDatagramErrors(qintptr socket);

}  // namespace uvv
