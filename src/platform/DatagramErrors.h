#pragma once

#include "platform/NameResolver.h"

#include <QtGlobal>

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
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

// One record of an IPv4 or IPv6 socket's error queue: the datagram that failed, as far as it fit,
// where it was going, and the IP_RECVERR (IPV6_RECVERR) payloads that came with it.
class ErrorQueueRecord {
public:
    // Takes the oldest record of the socket's error queue, its datagram into `data`; false when
    // the queue is empty. Never blocks.
    bool take(int socket, std::span<std::uint8_t> data);
    // How many bytes of the datagram `data` now holds.
    std::size_t length() const { return length_; }
    // Where the failed datagram was going, when the record says (IPv4, IPv6).
    std::optional<sockaddr_in> destination() const;
    std::optional<sockaddr_in6> destination6() const;
    // Each IP_RECVERR or IPV6_RECVERR payload of the record, as far as the record holds it.
    std::vector<std::span<const std::uint8_t>> errors() const;
    // When the error arrived, as the kernel stamped it (SO_TIMESTAMPNS), if the socket asks.
    std::optional<timespec> arrival() const;
    // The time-to-live or hop limit the error arrived with, if the socket asks (IP_RECVTTL,
    // IPV6_RECVHOPLIMIT).
    std::optional<int> hopLimit() const;

private:
    sockaddr_storage destination_{};
    alignas(cmsghdr) char control_[512];
    iovec part_{};
    msghdr message_{};
    std::size_t length_ = 0;
};

// The kernel's arrival stamp (SCM_TIMESTAMPNS) among a received message's control data.
std::optional<timespec> ControlTimestamp(const msghdr& message);

// The time-to-live (IP_TTL) or hop limit (IPV6_HOPLIMIT) among a received message's control data,
// when it is 0 to 255.
std::optional<int> ControlHopLimit(const msghdr& message);

// Takes every queued error of the socket, oldest first; never blocks.
std::vector<DatagramError> TakeDatagramErrors(qintptr socket);

}  // namespace uvv
