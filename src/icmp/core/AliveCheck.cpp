#include "icmp/core/AliveCheck.h"

#include "icmp/core/IcmpStatus.h"
#include "icmp/core/PingTraceroute.h"
#include "platform/IcmpService.h"

#include <QtEndian>

namespace uvv {

QCoro::Task<std::optional<AliveCheck>> CheckAlive(IcmpService& icmp, QHostAddress address,
                                                  int timeoutMs, const StopSignal* stop) {
    if (address.protocol() != QAbstractSocket::IPv4Protocol)
        co_return AliveCheck{AliveCheck::Outcome::NotChecked, 0};
    std::unique_ptr<EchoHandle> handle = icmp.open();
    if (!handle) co_return AliveCheck{AliveCheck::Outcome::Unavailable, 0};
    EchoRequestOptions options;
    options.Ttl = 255;
    const std::uint32_t destination = qToBigEndian(address.toIPv4Address());
    const std::optional<EchoReply> reply =
        co_await handle->send(destination, echoPayload(QStringLiteral("PING")), options,
                              kEchoReplyBufferSize, timeoutMs, stop);
    if (!reply) co_return std::nullopt;
    if (reply->Status == kIcmpSuccess)
        co_return AliveCheck{AliveCheck::Outcome::Answered, reply->RoundTripTime};
    co_return AliveCheck{AliveCheck::Outcome::NotAnswered, 0};
}

}  // namespace uvv
