#pragma once

#include <QByteArray>
#include <QString>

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

// The closing line of a scan.
QString ScanSummaryText(long long scanned, long long open);

// The ports in the listening state of a Linux socket table (the text of /proc/net/tcp or tcp6),
// ascending and without repeats. Lines that do not read as table entries are skipped.
std::vector<int> ListeningPorts(const QByteArray& table);

}  // namespace uvv
