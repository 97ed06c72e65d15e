#include "PingTraceroute.h"

#include "IcmpStatus.h"
#include "shell/core/Waits.h"
#include "net/core/DNSFunctions.h"

namespace uvv {

QByteArray echoPayload(const QString& data) { return data.toLatin1(); }

std::int32_t PingTraceroute::SendIcmpEcho(const QString& address, const QString& data,
                                          EchoReply& reply, std::int16_t ttl) {
    const std::uint32_t destination = InetAddr(address);
    if (destination == kInvalidAddress) return kIcmpBadIpFormat;

    if (ttl < 0 || ttl > 255) {
        // The time-to-live field holds 0 to 255; anything else is refused before sending.
        reply = EchoReply{};
        reply.Status = kIcmpBadOption;
        return reply.Status;
    }
    std::unique_ptr<EchoHandle> handle = service_.open();
    options_.Ttl = static_cast<std::uint8_t>(ttl);
    if (!handle) {
        reply = EchoReply{};
        reply.Status = kIcmpGeneralFailure;
        return reply.Status;
    }
    sendOnHandle(*handle, destination, echoPayload(data), reply, kEchoReplyBufferSize,
                 kPingTimeoutMs);
    const std::int32_t status = reply.Status;
    handle.reset();
    return status;
}

void PingTraceroute::sendOnHandle(EchoHandle& handle, std::uint32_t destination,
                                  const QByteArray& data, EchoReply& reply, int replyBufferSize,
                                  int timeoutMs) {
    const EchoRequestOptions options = options_;
    EchoReply result = reply;
    runBlocking([&handle, destination, &data, &options, &result, replyBufferSize, timeoutMs] {
        handle.send(destination, data, options, result, replyBufferSize, timeoutMs);
    });
    reply = result;
}

}  // namespace uvv
