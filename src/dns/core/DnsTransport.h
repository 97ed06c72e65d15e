#pragma once

#include <QByteArray>

#include <chrono>
#include <cstdint>

#include <sys/socket.h>

#include <qcoro/qcorotask.h>

namespace uvv {

class StopSignal;

// The plain DNS exchanges of DnsResolver over IPv4 or IPv6. Each waits with the window answering
// until `deadline`; `stop` ends the wait. They give 0 or a DnsError code.
namespace dnstransport {

using Clock = std::chrono::steady_clock;

// The DnsError code of a system error, limited to the codes the DNS page has texts for (and the
// few it reports by number); any other failure of the network layer reads as the network down.
std::int32_t ErrnoToDnsError(int error);

// A socket address and its length.
struct Peer {
    sockaddr_storage address{};
    socklen_t length = 0;
};

// Sends the query over UDP, again after each third of the time from `start` to `deadline`, and
// takes the first reply to it. Sets `truncated` when that reply has the TC bit.
QCoro::Task<std::int32_t> ExchangeUdp(Peer to, QByteArray query, Clock::time_point start,
                                      Clock::time_point deadline, QByteArray* reply,
                                      bool* truncated, const StopSignal* stop);

// Asks over TCP, each message preceded by its two-byte length.
QCoro::Task<std::int32_t> ExchangeTcp(Peer to, QByteArray query, Clock::time_point deadline,
                                      QByteArray* reply, const StopSignal* stop);

}  // namespace dnstransport

}  // namespace uvv
