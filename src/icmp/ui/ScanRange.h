#pragma once

#include <QHostAddress>
#include <QString>

#include <variant>

namespace uvv {

// The run of addresses a scan walks: every last part (the last number of an IPv4 address, the
// last group of an IPv6 one) from `first` to `last`.
struct ScanRange {
    bool ipv6 = false;
    QString prefix;      // IPv4: the starting address text before its last "."
    QHostAddress start;  // IPv6: the starting address
    int first = 0;
    int last = 0;

    int count() const { return last - first + 1; }
    // The address of a last part as a row shows it: the prefix, "." and the part in decimal for
    // IPv4; the canonical text (RFC 5952) for IPv6.
    QString addressText(int part) const;
};

// Why the scan inputs cannot be scanned: the status line text, and whether the ending field is
// the one to correct (else the starting field).
struct ScanInputProblem {
    QString message;
    bool inEndField = false;
};

// The range of the two address fields, checked in this order: the starting address is not blank
// and is an address (four numbers 0 to 255, or an IPv6 literal); the ending part is not blank and
// is a number 0 to 255 (read by its leading number, rounded half to even) or, after an IPv6
// start, one to four hexadecimal digits; the ending part is not below the starting one.
std::variant<ScanRange, ScanInputProblem> ReadScanRange(const QString& startText,
                                                        const QString& endText);

// What is wrong with the starting address alone, or empty text when it can start a scan.
QString StartAddressProblem(const QString& startText);

inline constexpr const char* kNothingToScan =
    "Nothing To Scan: The Ending Address Is Before The Starting Address";

}  // namespace uvv
