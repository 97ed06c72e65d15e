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
        NotChecked,   // no echo was sent: the address's family has no echo service yet
        Unavailable,  // no echo handle could be opened (IcmpService::unavailableReason says why)
    };
    Outcome outcome = Outcome::NotChecked;
    std::uint32_t roundTripMs = 0;  // for Answered
};

// Sends one echo request to `address` through the echo service Ping uses, on a handle of its own,
// and waits for the reply at most `timeoutMs` with the window answering. Nothing when `stop`
// ended the wait. IPv4 for now: an IPv6 address is NotChecked until the echo service takes IPv6
// destinations.
QCoro::Task<std::optional<AliveCheck>> CheckAlive(IcmpService& icmp, QHostAddress address,
                                                  int timeoutMs, const StopSignal* stop);

}  // namespace uvv
