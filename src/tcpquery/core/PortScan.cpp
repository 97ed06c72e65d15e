#include "tcpquery/core/PortScan.h"

#include "shell/core/Numbers.h"

#include <QDir>
#include <QList>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace uvv {

namespace {

// A leading number rounded half to even, kept within a range wide enough to tell any port from
// a value outside 1 to 65535.
long long portNumber(const QString& text) {
    const double value = leadingNumber(text);
    if (!(value > -1e12)) return -1;  // hugely negative, or not a number
    if (value > 1e12) return 1000000000000LL;
    return roundHalfEven(value);
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return c - 'a' + 10;
}

}  // namespace

PortScanInputs ReadPortScanInputs(const QString& begin, const QString& end, const QString& wait) {
    PortScanInputs in;
    in.first = portNumber(begin);
    in.last = portNumber(end);
    const QString waitText = wait.trimmed().isEmpty() ? QStringLiteral(".5") : wait;
    in.wait = leadingNumber(waitText);
    return in;
}

std::optional<QString> PortRangeProblem(const PortScanInputs& inputs) {
    if (inputs.first > inputs.last) return std::nullopt;  // an empty range, not a fault
    if (inputs.first < kLowestPort || inputs.last > kHighestPort)
        return QStringLiteral("Port Numbers Must Be From 1 To 65535");
    return std::nullopt;
}

std::optional<QString> PortWaitProblem(double wait) {
    if (!(wait > 0))
        return QStringLiteral("The Time To Check Each Port Must Be A Number Of Seconds Above 0");
    return std::nullopt;
}

std::chrono::milliseconds WaitMilliseconds(double wait) {
    const double ms = std::round(wait * 1000.0);
    if (!(ms >= 1)) return std::chrono::milliseconds(1);
    return std::chrono::milliseconds(ms > 2.0e9 ? 2000000000LL : static_cast<long long>(ms));
}

std::chrono::milliseconds FallbackLimit(double wait) { return WaitMilliseconds(std::max(wait, 1.0)); }

QString PortStateText(PortState state) {
    switch (state) {
    case PortState::Open: return QStringLiteral("Open");
    case PortState::Closed: return QStringLiteral("Closed");
    case PortState::Filtered: return QStringLiteral("Filtered");
    }
    return QString();
}

int PortsInFlight(long long descriptorLimit, long long openDescriptors) {
    constexpr long long kReserve = 64;
    const long long room = descriptorLimit - openDescriptors - kReserve;
    return static_cast<int>(std::clamp<long long>(room, 1, kMaxPortsInFlight));
}

int PortsInFlightHere() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1;
    const long long soft =
        limit.rlim_cur == RLIM_INFINITY ? kMaxPortsInFlight * 1000LL : static_cast<long long>(limit.rlim_cur);
    // The entries of /proc/self/fd besides "." and "..".
    const long long open =
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                        QDir::System).size();
    return PortsInFlight(soft, open);
}

ServiceNames ServiceNames::load() {
    ServiceNames names;
    ::setservent(0);
    servent entry{};
    servent* found = nullptr;
    char buffer[4096];
    while (::getservent_r(&entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
        if (std::strcmp(found->s_proto, "tcp") == 0)
            names.add(ntohs(static_cast<std::uint16_t>(found->s_port)),
                      QString::fromLocal8Bit(found->s_name));
    }
    ::endservent();
    return names;
}

void ServiceNames::add(int port, const QString& name) {
    if (!names_.contains(port)) names_.insert(port, name);
}

QString ScanSummaryText(long long scanned, long long open) {
    return QStringLiteral("Finshed. ") + QString::number(scanned) +
           QStringLiteral(" Ports Scanned, ") + QString::number(open) +
           QStringLiteral(" Port(s) Open");
}

std::vector<int> ListeningPorts(const QByteArray& table) {
    // An entry: "  0: 0100007F:0016 00000000:0000 0A ...": slot, local address:port, remote
    // address:port, state (0A is listening), all in hexadecimal.
    constexpr int kListen = 0x0A;
    std::vector<int> ports;
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 4 || !fields[0].endsWith(':')) continue;
        const QByteArray& local = fields[1];
        const QByteArray& state = fields[3];
        const qsizetype colon = local.lastIndexOf(':');
        if (colon <= 0 || local.size() - colon - 1 != 4 || state.size() != 2) continue;
        if (!std::all_of(state.begin(), state.end(), isHex)) continue;
        if (hexValue(state[0]) * 16 + hexValue(state[1]) != kListen) continue;
        int port = 0;
        bool valid = true;
        for (qsizetype i = colon + 1; i < local.size(); ++i) {
            if (!isHex(local[i])) {
                valid = false;
                break;
            }
            port = port * 16 + hexValue(local[i]);
        }
        if (valid && port >= kLowestPort) ports.push_back(port);
    }
    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}

}  // namespace uvv
