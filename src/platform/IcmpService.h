#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace uvv {

class StopSignal;

// Request options of every echo the application sends.
struct EchoRequestOptions {
    std::uint8_t Ttl = 0;
    std::uint8_t Tos = 0;
    std::uint8_t Flags = 0;
    std::uint8_t OptionsSize = 0;
};

// Outcome of one echo request, filled by the echo service.
struct EchoReply {
    std::array<std::uint8_t, 4> Address{};  // network order
    std::int32_t Status = 0;
    std::uint32_t RoundTripTime = 0;  // milliseconds
    std::uint16_t DataSize = 0;
    std::uint16_t Reserved = 0;
};

// One open echo handle.
class EchoHandle {
public:
    virtual ~EchoHandle() = default;
    // Sends one echo request to `destination` (the 32-bit address in network byte order) and
    // waits, without blocking the window, for the reply that answers it or the time-out. Nothing
    // when `stop` (which may be null) ended the wait first.
    virtual QCoro::Task<std::optional<EchoReply>> send(std::uint32_t destination, QByteArray data,
                                                       EchoRequestOptions options,
                                                       int replyBufferSize, int timeoutMs,
                                                       const StopSignal* stop) = 0;
    // Exact round-trip time of the latest send() that got an answer, in nanoseconds, for
    // measurements finer than EchoReply's whole milliseconds; 0 when the handle does not keep it.
    virtual std::int64_t lastRoundTripNanoseconds() const { return 0; }
};

// The platform's ICMP echo service.
class IcmpService {
public:
    virtual ~IcmpService() = default;
    // A new handle, or nullptr when no ICMP socket can be opened.
    virtual std::unique_ptr<EchoHandle> open() = 0;
    // Why open() failed, with how to allow ICMP; empty while it has not failed.
    virtual QString unavailableReason() const = 0;
};

}  // namespace uvv
