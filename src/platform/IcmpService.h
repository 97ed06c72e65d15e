#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace uvv {

class StopSignal;

// Bytes of a reply buffer that are not echoed data: the 28-byte reply record and 8 bytes kept for
// an error message. An echo whose data does not fit the rest of the buffer gives 11001.
inline constexpr int kEchoReplyOverhead = 28 + 8;

// Request options of every echo the application sends.
struct EchoRequestOptions {
    std::uint8_t Ttl = 0;  // time-to-live, for IPv6 the hop limit
    std::uint8_t Tos = 0;  // type of service, for IPv6 the traffic class
    std::uint8_t Flags = 0;
    std::uint8_t OptionsSize = 0;
};

// Outcome of one echo request, filled by the echo service.
struct EchoReply {
    // The node that answered (the target, or the router that reported an error); null when none
    // did.
    QHostAddress Address;
    std::int32_t Status = 0;
    std::uint32_t RoundTripTime = 0;  // whole milliseconds, rounded down
    std::uint16_t DataSize = 0;
    std::uint16_t Reserved = 0;
    // The same round trip in microseconds, for times finer than a millisecond.
    std::int64_t RoundTripMicroseconds = 0;
    // The time-to-live (IPv6: hop limit) the answer arrived with, when the system told it.
    std::optional<std::uint8_t> ReplyTtl;
    // Type and code of the ICMP message that answered (ICMPv6 for an IPv6 Address); both 0 for
    // an IPv4 echo reply and for no answer.
    std::uint8_t IcmpType = 0;
    std::uint8_t IcmpCode = 0;

    // True when some node answered the request (with the echo or with an error).
    bool answered() const { return !Address.isNull(); }
};

// One open echo handle, for one address family. Several sends may be in flight at once, on one
// handle or on several: each waits for the answer to its own request.
class EchoHandle {
public:
    virtual ~EchoHandle() = default;
    // Sends one echo request to `destination` and waits, without blocking the window, for the
    // answer to it or the time-out. A destination of the other family gives 11018 (bad
    // destination) and sends nothing. Nothing when `stop` (which may be null) ended the wait
    // first.
    virtual QCoro::Task<std::optional<EchoReply>> send(QHostAddress destination, QByteArray data,
                                                       EchoRequestOptions options,
                                                       int replyBufferSize, int timeoutMs,
                                                       const StopSignal* stop) = 0;
};

// The platform's ICMP echo service.
class IcmpService {
public:
    using Family = QAbstractSocket::NetworkLayerProtocol;

    virtual ~IcmpService() = default;
    // A new handle for echoes to addresses of `family` (IPv4 or IPv6), or nullptr when no socket
    // for it can be opened.
    virtual std::unique_ptr<EchoHandle> open(Family family = QAbstractSocket::IPv4Protocol) = 0;
    // Why open() failed, with how to allow ICMP; empty while it has not failed.
    virtual QString unavailableReason() const = 0;
};

}  // namespace uvv
