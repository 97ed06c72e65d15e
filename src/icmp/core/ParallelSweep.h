#pragma once

#include "icmp/core/AliveCheck.h"
#include "icmp/core/ReverseNames.h"
#include "platform/NeighbourTable.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace uvv {

class IcmpService;
class OuiRegistry;
class StopSignal;

// Where a parallel sweep finds what it needs of the machine; tests give their own.
struct SweepServices {
    // Makes one query object of the program's DNS transport per reverse query.
    DnsResolverMaker makeDnsResolver;
    QString hostsFile = QStringLiteral("/etc/hosts");
    // The folder of the IEEE registry CSV files.
    QString ouiFolder = QStringLiteral("/usr/share/ieee-data");
    // The kernel's neighbour table; called off the UI thread.
    std::function<std::vector<Neighbour>()> readNeighbours = ReadNeighbourTable;
};

// A sweep of many addresses at once: every address is looked up in reverse (ReverseNames), up to
// kInFlight queries at a time, and, beside that, checked with one echo request (CheckAlive), up to
// kInFlight echoes at a time. Once the echoes are over, the neighbour table gives the link-layer
// address of the hosts on a local link and the IEEE registry their maker. Addresses are taken in
// order; what is found is handed on as it arrives.
class ParallelSweep : public QObject {
    Q_OBJECT

public:
    static constexpr int kInFlight = 64;

    // `addressAt(i)` is the text of the i-th address (0 to count - 1), read as a typed address;
    // one that does not parse gets no name and no echo. Without `icmp` no echo is sent.
    ParallelSweep(SweepServices services, IcmpService* icmp, int echoTimeoutMs,
                  std::function<QString(int)> addressAt, int count, QObject* parent = nullptr);

    // Runs the sweep; ends when everything is known or, at once, when `stop` is raised.
    QCoro::Task<> run(const StopSignal* stop);

    // Called as the sweep gets to address i (in address order, once each).
    std::function<void(int)> onStarted;
    // The name of address i: empty when it has none.
    std::function<void(int, QString)> onName;
    // The outcome of the echo to address i.
    std::function<void(int, AliveCheck)> onEcho;
    // The link-layer address of address i and the maker the registry names (possibly empty).
    std::function<void(int, QByteArray, QString)> onHardware;
    // How many addresses have their name and, with an echo service, their echo outcome.
    std::function<void(int)> onProgress;

    // Why no echo could be sent, with how to allow ICMP; empty when nothing failed.
    QString icmpUnavailable() const { return icmpUnavailable_; }

signals:
    // The run ended (finished or stopped).
    void finished();

private:
    QCoro::Task<> nameWorker(const StopSignal* stop);
    QCoro::Task<> echoWorker(const StopSignal* stop);
    // Address i is under way: rows are reached in order, whichever worker gets there first.
    void reach(int index);
    // One of the two things to find out about address i is known.
    void settle(int index, std::uint8_t part);
    std::optional<QHostAddress> addressOf(int index) const;
    QCoro::Task<> findHardware(std::shared_ptr<const OuiRegistry> registry, const StopSignal* stop);

    SweepServices services_;
    IcmpService* icmp_;
    int echoTimeoutMs_;
    std::function<QString(int)> addressAt_;
    int count_;
    std::optional<ReverseNames> names_;
    int nextName_ = 0;
    int nextEcho_ = 0;
    int reached_ = 0;
    int done_ = 0;
    // Per address: which of its name and its echo outcome are known.
    std::vector<std::uint8_t> known_;
    bool echoesOff_ = false;
    QString icmpUnavailable_;
};

}  // namespace uvv
