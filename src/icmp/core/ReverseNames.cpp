#include "icmp/core/ReverseNames.h"

#include "dns/core/DnsErrors.h"
#include "dns/core/DnsResolver.h"
#include "platform/Addresses.h"
#include "shell/waits/StopSignal.h"

namespace uvv {

namespace {

constexpr int kPointerType = 12;
constexpr int kInternetClass = 1;
constexpr int kNoError = 0;
constexpr int kNoSuchName = 3;
constexpr int kAttempts = 2;

}  // namespace

ReverseNames::ReverseNames(DnsResolverMaker makeResolver, HostsTable hosts,
                           QList<DnsAddress> servers)
    : makeResolver_(std::move(makeResolver)), hosts_(std::move(hosts)),
      servers_(std::move(servers)) {}

QList<DnsAddress> ReverseNames::systemServers(const DnsResolverMaker& makeResolver) {
    if (!makeResolver) return {};
    const std::unique_ptr<DnsResolver> resolver = makeResolver();
    return resolver ? resolver->SystemServers() : QList<DnsAddress>();
}

QCoro::Task<std::optional<QString>> ReverseNames::nameOf(QHostAddress address,
                                                         const StopSignal* stop) {
    if (const std::optional<QString> listed = hosts_.nameOf(address)) co_return *listed;
    const QString name = ReverseName(address);
    if (name.isEmpty() || servers_.isEmpty() || !makeResolver_) co_return QString();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::unique_ptr<DnsResolver> resolver = makeResolver_();
        if (!resolver) co_return QString();
        resolver->ServerAddress = servers_[attempt % servers_.size()];
        resolver->Timeout = kQueryTimeoutMs;
        const std::shared_ptr<const DnsResponse> response =
            co_await resolver->Query(name, kPointerType, kInternetClass, stop);
        if ((stop != nullptr && stop->stopRequested()) ||
            (!response && resolver->LastError == DnsError::Stopped))
            co_return std::nullopt;
        if (!response || (response->Rcode != kNoError && response->Rcode != kNoSuchName))
            continue;  // no answer, or the server could not answer: ask again
        for (int i = 1; i <= response->Answers.Count(); ++i)
            if (const DnsRecord* record = response->Answers.Item(i); record->Type == kPointerType)
                co_return record->Pointer;
        co_return QString();
    }
    co_return QString();
}

}  // namespace uvv
