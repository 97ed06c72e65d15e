#include "icmp/core/AliveCheck.h"

#include "icmp/core/IcmpStatus.h"
#include "icmp/core/PingTraceroute.h"
#include "platform/IcmpService.h"

namespace uvv {

QCoro::Task<std::optional<AliveCheck>> CheckAlive(IcmpService& icmp, QHostAddress address,
                                                  int timeoutMs, const StopSignal* stop) {
    const QAbstractSocket::NetworkLayerProtocol family = address.protocol();
    if (family != QAbstractSocket::IPv4Protocol && family != QAbstractSocket::IPv6Protocol)
        co_return AliveCheck{AliveCheck::Outcome::NotChecked, 0};
    std::unique_ptr<EchoHandle> handle = icmp.open(family);
    if (!handle) co_return AliveCheck{AliveCheck::Outcome::Unavailable, 0};
    EchoRequestOptions options;
    options.Ttl = 255;
    const std::optional<EchoReply> reply =
        co_await handle->send(address, echoPayload(QStringLiteral("PING")), options,
                              kEchoReplyBufferSize, timeoutMs, stop);
    if (!reply) co_return std::nullopt;
    if (reply->Status == kIcmpSuccess)
        co_return AliveCheck{AliveCheck::Outcome::Answered, reply->RoundTripTime};
    co_return AliveCheck{AliveCheck::Outcome::NotAnswered, 0};
}

}  // namespace uvv
