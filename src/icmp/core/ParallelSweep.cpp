#include "icmp/core/ParallelSweep.h"

#include "platform/Addresses.h"
#include "platform/IcmpService.h"
#include "platform/OuiRegistry.h"
#include "shell/waits/StopSignal.h"
#include "shell/waits/Waits.h"

#include <QHash>

#include <algorithm>

namespace uvv {

namespace {

constexpr std::uint8_t kNameKnown = 1;
constexpr std::uint8_t kEchoKnown = 2;

bool stopped(const StopSignal* stop) { return stop != nullptr && stop->stopRequested(); }

// The address without its zone, for matching neighbour entries.
QHostAddress withoutZone(QHostAddress address) {
    address.setScopeId(QString());
    return address;
}

}  // namespace

ParallelSweep::ParallelSweep(SweepServices services, IcmpService* icmp, int echoTimeoutMs,
                             std::function<QString(int)> addressAt, int count, QObject* parent)
    : QObject(parent), services_(std::move(services)), icmp_(icmp), echoTimeoutMs_(echoTimeoutMs),
      addressAt_(std::move(addressAt)), count_(std::max(count, 0)),
      known_(static_cast<std::size_t>(count_), 0) {}

std::optional<QHostAddress> ParallelSweep::addressOf(int index) const {
    return ParseAddress(addressAt_(index));
}

void ParallelSweep::reach(int index) {
    while (reached_ <= index) {
        const int next = reached_++;
        if (onStarted) onStarted(next);
    }
}

void ParallelSweep::settle(int index, std::uint8_t part) {
    std::uint8_t& known = known_[static_cast<std::size_t>(index)];
    known |= part;
    const std::uint8_t whole = icmp_ != nullptr ? (kNameKnown | kEchoKnown) : kNameKnown;
    if ((known & whole) != whole || (known & 0x80) != 0) return;
    known |= 0x80;
    ++done_;
    if (onProgress) onProgress(done_);
}

QCoro::Task<> ParallelSweep::run(const StopSignal* stop) {
    auto readHosts = [path = services_.hostsFile] { return HostsTable::read(path); };
    std::optional<HostsTable> hosts = co_await RunOffThread(std::move(readHosts), stop, this);
    if (!hosts) {
        emit finished();
        co_return;
    }
    names_.emplace(services_.makeDnsResolver, std::move(*hosts),
                   ReverseNames::systemServers(services_.makeDnsResolver));

    // The registry is read (once per program run) while the first answers come in.
    auto loadRegistry = [folder = services_.ouiFolder] { return OuiRegistry::shared(folder); };
    QCoro::Task<std::optional<std::shared_ptr<const OuiRegistry>>> registry =
        RunOffThread(std::move(loadRegistry), stop, this);

    std::vector<QCoro::Task<>> workers;
    const int width = std::min(kInFlight, count_);
    for (int i = 0; i < width; ++i) workers.push_back(nameWorker(stop));
    if (icmp_ != nullptr)
        for (int i = 0; i < width; ++i) workers.push_back(echoWorker(stop));
    for (QCoro::Task<>& worker : workers) co_await worker;

    const std::optional<std::shared_ptr<const OuiRegistry>> loaded = co_await registry;
    if (loaded && !stopped(stop)) co_await findHardware(*loaded, stop);
    emit finished();
}

QCoro::Task<> ParallelSweep::nameWorker(const StopSignal* stop) {
    while (nextName_ < count_ && !stopped(stop)) {
        const int index = nextName_++;
        reach(index);
        QString name;
        if (const std::optional<QHostAddress> address = addressOf(index)) {
            const std::optional<QString> found = co_await names_->nameOf(*address, stop);
            if (!found) co_return;
            name = *found;
        }
        if (onName) onName(index, name);
        settle(index, kNameKnown);
    }
}

QCoro::Task<> ParallelSweep::echoWorker(const StopSignal* stop) {
    while (nextEcho_ < count_ && !stopped(stop)) {
        const int index = nextEcho_++;
        reach(index);
        AliveCheck check;
        const std::optional<QHostAddress> address = addressOf(index);
        if (echoesOff_) {
            check.outcome = AliveCheck::Outcome::Unavailable;
        } else if (address) {
            const std::optional<AliveCheck> sent =
                co_await CheckAlive(*icmp_, *address, echoTimeoutMs_, stop);
            if (!sent) co_return;
            check = *sent;
            if (check.outcome == AliveCheck::Outcome::Unavailable && !echoesOff_) {
                // No handle now means none for the rest of the run: the others are not tried.
                echoesOff_ = true;
                icmpUnavailable_ = icmp_->unavailableReason();
            }
        }
        if (onEcho) onEcho(index, check);
        settle(index, kEchoKnown);
    }
}

QCoro::Task<> ParallelSweep::findHardware(std::shared_ptr<const OuiRegistry> registry,
                                          const StopSignal* stop) {
    if (!services_.readNeighbours) co_return;
    // Read after the echoes: they made the kernel resolve every address on a local link.
    std::function<std::vector<Neighbour>()> readNeighbours = services_.readNeighbours;
    const std::optional<std::vector<Neighbour>> table =
        co_await RunOffThread(std::move(readNeighbours), stop, this);
    if (!table) co_return;
    QHash<QHostAddress, QByteArray> links;
    for (const Neighbour& neighbour : *table)
        if (neighbour.hardwareAddress.size() == 6)
            links.insert(withoutZone(neighbour.address), neighbour.hardwareAddress);
    if (links.isEmpty()) co_return;
    for (int index = 0; index < count_; ++index) {
        const std::optional<QHostAddress> address = addressOf(index);
        if (!address) continue;
        const auto it = links.constFind(withoutZone(*address));
        if (it != links.constEnd() && onHardware) onHardware(index, *it, registry->vendorOf(*it));
    }
}

}  // namespace uvv
