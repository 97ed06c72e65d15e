#include "PingTraceroute.h"

#include "IcmpStatus.h"
#include "platform/Addresses.h"
#include "shell/core/Numbers.h"

namespace uvv {

QByteArray echoPayload(const QString& data) { return data.toLatin1(); }

std::optional<int> EchoTimeoutOf(const QString& text) {
    const double number = leadingNumber(text);
    if (!(number >= kShortestEchoTimeoutMs - 0.5) || number > kLongestEchoTimeoutMs) return std::nullopt;
    const std::int64_t whole = roundHalfEven(number);
    if (whole < kShortestEchoTimeoutMs || whole > kLongestEchoTimeoutMs) return std::nullopt;
    return static_cast<int>(whole);
}

QCoro::Task<std::optional<std::int32_t>> PingTraceroute::SendIcmpEcho(QString address,
                                                                        QString data,
                                                                        EchoReply& reply,
                                                                        std::int16_t ttl,
                                                                        const StopSignal* stop,
                                                                        int timeoutMs) {
    const std::optional<QHostAddress> destination = ParseAddress(address);
    if (!destination) co_return kIcmpBadIpFormat;

    if (ttl < 0 || ttl > 255) {
        // The time-to-live field holds 0 to 255; anything else is refused before sending.
        reply = EchoReply{};
        reply.Status = kIcmpBadOption;
        co_return reply.Status;
    }
    // The handle of the run's previous echo is used again: a ping then opens and sets up one
    // socket for the run instead of one per attempt. Replies are matched to their own request,
    // so a late answer to an earlier echo does not fill this one.
    const std::size_t slot = destination->protocol() == QAbstractSocket::IPv6Protocol ? 1 : 0;
    std::unique_ptr<EchoHandle> handle = std::move(spare_[slot]);
    if (!handle) handle = service_.open(destination->protocol());
    options_.Ttl = static_cast<std::uint8_t>(ttl);
    if (!handle) {
        reply = EchoReply{};
        reply.Status = kIcmpGeneralFailure;
        co_return reply.Status;
    }
    const std::optional<EchoReply> answer = co_await sendOnHandle(
        *handle, *destination, echoPayload(data), kEchoReplyBufferSize, timeoutMs, stop);
    if (!spare_[slot]) spare_[slot] = std::move(handle);
    if (!answer) co_return std::nullopt;
    reply = *answer;
    co_return reply.Status;
}

void PingTraceroute::releaseHandles() {
    for (std::unique_ptr<EchoHandle>& handle : spare_) handle.reset();
}

QCoro::Task<std::optional<EchoReply>> PingTraceroute::sendOnHandle(EchoHandle& handle,
                                                                   QHostAddress destination,
                                                                   QByteArray data,
                                                                   int replyBufferSize,
                                                                   int timeoutMs,
                                                                   const StopSignal* stop) {
    const EchoRequestOptions options = options_;
    co_return co_await handle.send(destination, std::move(data), options, replyBufferSize,
                                   timeoutMs, stop);
}

}  // namespace uvv
