#include "DnsResolver.h"

#include "DnsErrors.h"
#include "DnsTransport.h"
#include "DnsWire.h"
#include "platform/Addresses.h"
#include "platform/ResolverConfig.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>

namespace uvv {

namespace {

using dnstransport::Clock;

// The UDP payload size every query offers (the DNS flag day 2020 value).
constexpr int kEdnsPayload = 1232;

QString serverText(const DnsAddress& address, std::uint16_t port) {
    return AddressText(address) + u'#' + QString::number(port);
}

}  // namespace

DnsResolver::DnsResolver(QString resolverConfigPath)
    : resolverConfigPath_(std::move(resolverConfigPath)) {}
DnsResolver::~DnsResolver() = default;
DnsResolver::DnsResolver(DnsResolver&&) noexcept = default;
DnsResolver& DnsResolver::operator=(DnsResolver&&) noexcept = default;

QCoro::Task<std::shared_ptr<const DnsResponse>> DnsResolver::Query(QString name, int type, int cls,
                                                                   const StopSignal* stop) {
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(std::max(Timeout, 0));
    LastError = 0;
    dnstransport::Peer peer;
    if (!ServerAddress.isNull()) peer.length = SocketAddress(ServerAddress, ServerPort, peer.address);
    if (peer.length == 0 || ServerAddress.isEqual(QHostAddress::AnyIPv4) ||
        ServerAddress.isEqual(QHostAddress::AnyIPv6)) {
        LastError = DnsError::AddressNotAvailable;
        co_return std::shared_ptr<const DnsResponse>();
    }

    DnsQueryOptions options;
    options.ednsPayload = kEdnsPayload;
    AnswerFacts facts;
    facts.server = serverText(ServerAddress, ServerPort);

    QByteArray reply;
    std::int32_t error = 0;
    // The second round asks without EDNS, for a server that answered FORMERR to it.
    for (int round = 0; round < 2; ++round) {
        QByteArray query;
        const auto id = static_cast<std::uint16_t>(QRandomGenerator::system()->bounded(0x10000));
        error = EncodeDnsQuery(name, type, cls, id, options, &query);
        if (error != 0) break;
        bool truncated = false;
        facts.via = AnswerFacts::Via::Udp;
        error = co_await dnstransport::ExchangeUdp(peer, query, start, deadline, &reply, &truncated,
                                                   stop);
        if (error == 0 && truncated) {
            facts.via = AnswerFacts::Via::Tcp;
            facts.tcpAfterTruncation = true;
            error = co_await dnstransport::ExchangeTcp(peer, query, deadline, &reply, stop);
        }
        if (error != 0) break;
        // RFC 6891, 7: a server that knows no EDNS answers FORMERR without an OPT record.
        const bool refusedEdns = options.ednsPayload > 0 && HeaderRcode(reply) == 1 &&
                                 !AnswerHasOpt(reply);
        if (!refusedEdns) break;
        options = DnsQueryOptions{};
        facts.ednsDropped = true;
    }
    if (error == 0) {
        auto response = std::make_shared<DnsResponse>();
        error = DecodeDnsReply(reply, response.get());
        if (error == 0) {
            AnswerFacts& f = response->Facts;
            f.server = facts.server;
            f.via = facts.via;
            f.tcpAfterTruncation = facts.tcpAfterTruncation;
            f.ednsDropped = facts.ednsDropped;
            f.milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 Clock::now() - start)
                                 .count();
            co_return response;
        }
    }
    LastError = error;
    co_return std::shared_ptr<const DnsResponse>();
}

QList<DnsAddress> DnsResolver::SystemServers() {
    QList<DnsAddress> servers;
    QFile file(resolverConfigPath_);
    if (!file.open(QIODevice::ReadOnly)) return servers;
    // Bounded: a resolver configuration is a few lines.
    const QStringList entries = ResolverConfigNameServers(QString::fromUtf8(file.read(1 << 20)));
    for (const QString& entry : entries) {
        // Numeric addresses only, as the C library's resolver reads them: a dotted quad, or an
        // IPv6 address with the zone of a link-local one.
        QHostAddress address;
        if (entry.contains(u':')) {
            const std::optional<QHostAddress> v6 = ParseAddress(entry);
            if (!v6 || v6->protocol() != QAbstractSocket::IPv6Protocol) continue;
            address = *v6;
        } else {
            in_addr v4{};
            if (::inet_pton(AF_INET, entry.toLatin1().constData(), &v4) != 1) continue;
            address = Ipv4Address(v4.s_addr);
        }
        if (address.isEqual(QHostAddress::AnyIPv4) || address.isEqual(QHostAddress::AnyIPv6))
            continue;
        servers.append(address);
    }
    return servers;
}

}  // namespace uvv
