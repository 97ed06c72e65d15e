#include "PingTraceroute.h"

#include "IcmpStatus.h"
#include "net/core/DNSFunctions.h"

namespace uvv {

QByteArray echoPayload(const QString& data) { return data.toLatin1(); }

QCoro::Task<std::optional<std::int32_t>> PingTraceroute::SendIcmpEcho(QString address,
                                                                        QString data,
                                                                        EchoReply& reply,
                                                                        std::int16_t ttl,
                                                                        const StopSignal* stop) {
    const std::uint32_t destination = InetAddr(address);
    if (destination == kInvalidAddress) co_return kIcmpBadIpFormat;

    if (ttl < 0 || ttl > 255) {
        // The time-to-live field holds 0 to 255; anything else is refused before sending.
        reply = EchoReply{};
        reply.Status = kIcmpBadOption;
        co_return reply.Status;
    }
    std::unique_ptr<EchoHandle> handle = service_.open();
    options_.Ttl = static_cast<std::uint8_t>(ttl);
    if (!handle) {
        reply = EchoReply{};
        reply.Status = kIcmpGeneralFailure;
        co_return reply.Status;
    }
    const std::optional<EchoReply> answer = co_await sendOnHandle(
        *handle, destination, echoPayload(data), kEchoReplyBufferSize, kPingTimeoutMs, stop);
    if (!answer) co_return std::nullopt;
    reply = *answer;
    co_return reply.Status;
}

QCoro::Task<std::optional<EchoReply>> PingTraceroute::sendOnHandle(EchoHandle& handle,
                                                                   std::uint32_t destination,
                                                                   QByteArray data,
                                                                   int replyBufferSize,
                                                                   int timeoutMs,
                                                                   const StopSignal* stop) {
    const EchoRequestOptions options = options_;
    co_return co_await handle.send(destination, std::move(data), options, replyBufferSize,
                                   timeoutMs, stop);
}

}  // namespace uvv
