#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace uvv {

// The lowest and highest TCP port a scan takes.
inline constexpr int kLowestPort = 1;
inline constexpr int kHighestPort = 65535;

// The most of a port's answer the scan keeps, for its greeting and for the fall-back fetch.
inline constexpr qsizetype kMaxPortResponseBytes = 64 * 1024;

// A scan's range and wait as read from the page's text boxes.
struct PortScanInputs {
    long long first = 0;  // rounded half to even; a text without a leading number gives 0
    long long last = 0;
    double wait = 0.5;    // seconds per port
};

// Reads the boxes' texts: each port is the text's leading number rounded half to even, the wait
// the leading decimal number of its text (an empty wait text is read as ".5").
PortScanInputs ReadPortScanInputs(const QString& begin, const QString& end, const QString& wait);

// Why a range cannot be scanned (a port outside 1 to 65535), or nothing. A first port above the
// last is a valid, empty range.
std::optional<QString> PortRangeProblem(const PortScanInputs& inputs);

// Why a wait cannot be used (not a number, zero or negative), or nothing.
std::optional<QString> PortWaitProblem(double wait);

// The wait in milliseconds, at least 1 and at most about 24 days (the longest a timer takes).
std::chrono::milliseconds WaitMilliseconds(double wait);

// The longest a sequential scan's fall-back fetch takes: the wait, and at least one second.
std::chrono::milliseconds FallbackLimit(double wait);

// What a scan found out about a port: it took the connection, it refused it, or neither within
// the wait (a dropped connection attempt does not show the port is closed).
enum class PortState { Open, Closed, Filtered };

// "Open", "Closed" or "Filtered".
QString PortStateText(PortState state);

// The most connections a parallel scan has in flight.
inline constexpr int kMaxPortsInFlight = 128;

// How many connections a parallel scan may have in flight: kMaxPortsInFlight, or fewer when the
// descriptor limit leaves less room beside those already open and a reserve for the window's own
// (the fall-back fetches, the name look-ups, the settings file); at least 1.
int PortsInFlight(long long descriptorLimit, long long openDescriptors);

// The same for this process, by its descriptor limit (getrlimit) and the descriptors it has open.
int PortsInFlightHere();

// The TCP service names of the system's services database (/etc/services from Debian's netbase,
// or whatever the name service switch reads), loaded once for a scan: a lookup per port costs as
// much as reading the whole database.
class ServiceNames {
public:
    // Every TCP entry of the database; the first name of a port wins, as getservbyport gives it.
    static ServiceNames load();
    // The name of the port's service, or the empty text when the database has none.
    QString nameOf(int port) const { return names_.value(port); }
    void add(int port, const QString& name);

private:
    QHash<int, QString> names_;
};

// The closing line of a scan.
QString ScanSummaryText(long long scanned, long long open);

// The ports in the listening state of a Linux socket table (the text of /proc/net/tcp or tcp6),
// ascending and without repeats. Lines that do not read as table entries are skipped.
std::vector<int> ListeningPorts(const QByteArray& table);

}  // namespace uvv
