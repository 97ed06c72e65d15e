#pragma once

#include <QHostAddress>

#include <cstdint>
#include <optional>

#include <qcoro/qcorotask.h>

namespace uvv {

class IcmpService;
class StopSignal;

// What one echo request found out about an address.
struct AliveCheck {
    enum class Outcome {
        Answered,     // an echo reply came back
        NotAnswered,  // no reply within the time-out, or an error message instead
        NotChecked,   // no echo was sent: the address is neither IPv4 nor IPv6
        Unavailable,  // no echo handle could be opened (IcmpService::unavailableReason says why)
    };
    Outcome outcome = Outcome::NotChecked;
    std::uint32_t roundTripMs = 0;  // for Answered
};

// Sends one echo request to `address` through the echo service Ping uses, on a handle of its own,
// and waits for the reply at most `timeoutMs` with the window answering. Nothing when `stop`
// ended the wait. An IPv6 address is checked with an ICMPv6 echo.
QCoro::Task<std::optional<AliveCheck>> CheckAlive(IcmpService& icmp, QHostAddress address,
                                                  int timeoutMs, const StopSignal* stop);

}  // namespace uvv
