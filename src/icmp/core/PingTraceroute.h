#pragma once

#include "platform/IcmpService.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace uvv {

// Reply buffer offered to the echo service for one request: the 28-byte reply record with room
// for the echoed data behind it.
inline constexpr int kEchoReplyBufferSize = 405;
// Time-out of one echo sent by SendIcmpEcho.
inline constexpr int kPingTimeoutMs = 500;

// The echo engine shared by the Ping and Traceroute pages. The main window owns one; it holds the
// request options of every echo the application sends, so the time-to-live of the latest request
// can be read back.
class PingTraceroute {
public:
    explicit PingTraceroute(IcmpService& service) : service_(service) {}

    // Sends one echo request with `data` (one byte per character) to the dotted `address` with
    // time-to-live `ttl`, time-out 500 ms, and gives the status, the reply in `reply`. -1 when the
    // address does not parse (nothing sent, reply untouched); 11050 when no echo handle can be
    // opened (the service's unavailableReason() then says how to allow ICMP). The window answers
    // while the echo is out; nothing when `stop` ended the wait (the reply is then untouched).
    QCoro::Task<std::optional<std::int32_t>> SendIcmpEcho(QString address, QString data,
                                                          EchoReply& reply, std::int16_t ttl,
                                                          const StopSignal* stop);

    // Opens an echo handle for a caller that sends several echoes on one handle (traceroute);
    // nullptr when ICMP is not available.
    std::unique_ptr<EchoHandle> openHandle() { return service_.open(); }

    // Sends one echo on an open handle with the shared options and waits for its outcome with
    // the window answering; nothing when `stop` ended the wait.
    QCoro::Task<std::optional<EchoReply>> sendOnHandle(EchoHandle& handle,
                                                       std::uint32_t destination, QByteArray data,
                                                       int replyBufferSize, int timeoutMs,
                                                       const StopSignal* stop);

    // Why no handle could be opened, with how to allow ICMP; empty while nothing failed.
    QString unavailableReason() const { return service_.unavailableReason(); }

    EchoRequestOptions& options() { return options_; }
    const EchoRequestOptions& options() const { return options_; }

private:
    IcmpService& service_;
    EchoRequestOptions options_;
};

// The echo payload of a text: one byte per character (Latin-1; other characters become '?').
QByteArray echoPayload(const QString& data);

}  // namespace uvv
