#pragma once

#include "platform/IcmpService.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <array>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace uvv {

// Reply buffer offered to the echo service for one request: the 28-byte reply record with room
// for the echoed data behind it.
inline constexpr int kEchoReplyBufferSize = 405;
// Time-out of one echo sent by SendIcmpEcho, unless the caller gives another, and the default
// time-out of every echo and trace probe.
inline constexpr int kPingTimeoutMs = 500;
// The longest text a ping may carry: what the reply buffer holds of the echoed data.
inline constexpr int kLargestPingText = kEchoReplyBufferSize - kEchoReplyOverhead;
// The echo time-outs a user may choose, in milliseconds.
inline constexpr int kShortestEchoTimeoutMs = 1;
inline constexpr int kLongestEchoTimeoutMs = 60000;

// The echo engine shared by the Ping and Traceroute pages. The main window owns one; it holds the
// request options of every echo the application sends, so the time-to-live of the latest request
// can be read back.
class PingTraceroute {
public:
    explicit PingTraceroute(IcmpService& service) : service_(service) {}

    // Sends one echo request with `data` (one byte per character) to `address` (dotted IPv4 as
    // inet_addr reads it, or an IPv6 literal) with time-to-live (hop limit) `ttl`, waiting
    // `timeoutMs` for the answer, and gives the status, the reply in `reply`. -1 when the address
    // does not parse (nothing sent, reply untouched); 11050 when no echo handle can be opened
    // (the service's unavailableReason() then says how to allow ICMP). The window answers while
    // the echo is out; nothing when `stop` ended the wait (the reply is then untouched).
    QCoro::Task<std::optional<std::int32_t>> SendIcmpEcho(QString address, QString data,
                                                          EchoReply& reply, std::int16_t ttl,
                                                          const StopSignal* stop,
                                                          int timeoutMs = kPingTimeoutMs);

    // Opens an echo handle for addresses of `family`, for a caller that sends several echoes on
    // one handle (traceroute); nullptr when ICMP is not available.
    std::unique_ptr<EchoHandle> openHandle(IcmpService::Family family = QAbstractSocket::IPv4Protocol) {
        return service_.open(family);
    }

    // Sends one echo on an open handle with the shared options and waits for its outcome with
    // the window answering; nothing when `stop` ended the wait.
    QCoro::Task<std::optional<EchoReply>> sendOnHandle(EchoHandle& handle, QHostAddress destination,
                                                       QByteArray data, int replyBufferSize,
                                                       int timeoutMs, const StopSignal* stop);

    // Why no handle could be opened, with how to allow ICMP; empty while nothing failed.
    QString unavailableReason() const { return service_.unavailableReason(); }

    EchoRequestOptions& options() { return options_; }
    const EchoRequestOptions& options() const { return options_; }

    // How long each echo of the Ping page and each probe of the Traceroute page waits for its
    // answer, in milliseconds; set from the Ping page's time-out box.
    int echoTimeoutMs() const { return echoTimeoutMs_; }
    void setEchoTimeoutMs(int milliseconds) { echoTimeoutMs_ = milliseconds; }

    // Closes the handles kept between the echoes of a run; the next echo opens a fresh one.
    void releaseHandles();

private:
    IcmpService& service_;
    // The handle SendIcmpEcho used last, per family (IPv4, IPv6), kept for the next echo.
    std::array<std::unique_ptr<EchoHandle>, 2> spare_;
    EchoRequestOptions options_;
    int echoTimeoutMs_ = kPingTimeoutMs;
};

// The echo time-out typed into a box: its leading number, rounded halves to even, when it is
// from kShortestEchoTimeoutMs to kLongestEchoTimeoutMs; nothing otherwise.
std::optional<int> EchoTimeoutOf(const QString& text);

// The echo payload of a text: one byte per character (Latin-1; other characters become '?').
QByteArray echoPayload(const QString& data);

}  // namespace uvv
