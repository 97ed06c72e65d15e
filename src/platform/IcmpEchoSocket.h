#pragma once

#include "IcmpPackets.h"
#include "Icmpv6Packets.h"

#include <QHostAddress>

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QSocketNotifier;

namespace uvv {

class Wakeup;

// What answered an echo request: the status (0 for the echo reply, else the error's), the node
// that sent it, the echoed data bytes, the message's ICMP (or ICMPv6) type and code, and what the
// kernel told of its arrival.
struct IcmpAnswer {
    std::int32_t status = 0;
    QHostAddress from;
    std::uint16_t dataSize = 0;
    std::uint8_t type = 0;
    std::uint8_t code = 0;
    std::optional<int> hopLimit;      // time-to-live or hop limit it arrived with
    std::optional<timespec> arrival;  // the kernel's arrival stamp (real-time clock)
};

// An echo request sent on a socket and waiting for its answer. It lives in the frame of the send
// that waits; the socket fills in `answer` and wakes `wait` when a packet answers it.
struct PendingEcho {
    EchoRequestId request;
    std::uint32_t destination4 = 0;  // IPv4 destination, network order
    Ipv6Bytes destination6{};        // IPv6 destination
    std::span<const std::uint8_t> payload;
    std::optional<IcmpAnswer> answer;
    Wakeup* wait = nullptr;
};

// One ICMP (AF_INET) or ICMPv6 (AF_INET6) socket, datagram or raw, and the echo requests that
// wait on it. One reader per socket takes every packet that arrives and hands it to the request
// it answers, by identifier and sequence (and destination, for an error), so that any number of
// requests, of one handle or of many handles sharing the socket, can be in flight at once
// without one taking another's answer. What answers no request is dropped.
//
// The socket is read while a request waits, from the thread that registered the first of them;
// all requests on one socket are sent from one thread.
class IcmpEchoSocket {
public:
    enum class Kind { Datagram, Raw };

    // Takes `fd` (closed with the object) and asks the kernel for arrival stamps, the arrival
    // time-to-live, and for a datagram socket the ICMP errors in its error queue.
    IcmpEchoSocket(int fd, int family, Kind kind);
    ~IcmpEchoSocket();
    IcmpEchoSocket(const IcmpEchoSocket&) = delete;
    IcmpEchoSocket& operator=(const IcmpEchoSocket&) = delete;

    int fd() const { return fd_; }
    int family() const { return family_; }
    Kind kind() const { return kind_; }

    // Registers a request before it is sent; remove() before it goes, answered or not.
    void add(PendingEcho& echo);
    void remove(PendingEcho& echo);
    // Requests waiting now.
    std::size_t waiting() const { return pending_.size(); }

    // Packets read per wake-up at most, so that a flood of foreign packets leaves the window
    // answering between reads.
    static constexpr int kReadsPerWake = 64;

private:
    void readQueued();
    // One queued error or packet, handed to the request it answers; false when nothing was
    // queued.
    bool readOne();
    bool readQueuedError();
    void deliver(std::size_t index, IcmpAnswer answer);

    int fd_;
    int family_;
    Kind kind_;
    std::vector<PendingEcho*> pending_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace uvv
