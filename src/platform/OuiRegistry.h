#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace uvv {

// The IEEE registry of MAC address blocks and their owners, as Debian's ieee-data package
// installs it: MA-L blocks (24-bit prefixes), MA-M (28-bit) and MA-S and IAB (36-bit).
class OuiRegistry {
public:
    // Adds the assignments of one registry file in its CSV form: a header line, then lines of
    // "Registry,Assignment,Organization Name,Organization Address", fields quoted with '"' where
    // they hold a comma or a quote (a quote inside doubled). A line whose registry is unknown or
    // whose assignment is not the registry's number of hexadecimal digits is skipped, and so is
    // any line past kMaxEntries in all. Gives the number of assignments added.
    int addCsv(QByteArrayView text);

    // The owner of the longest registered prefix of a six-byte MAC address; empty when no block
    // holds it (or the address is not six bytes).
    QString vendorOf(QByteArrayView mac) const;

    int size() const;

    // The registry of the CSV files in `folder` (oui.csv, mam.csv, oui36.csv, iab.csv; a missing
    // one is left out, each read up to kMaxFileBytes). Read on the first call for that folder and
    // shared by every later one, from any thread.
    static std::shared_ptr<const OuiRegistry> shared(const QString& folder);

    static constexpr int kMaxEntries = 1 << 20;
    static constexpr qsizetype kMaxFileBytes = 64 << 20;

private:
    // The blocks by prefix length: 24, 28 and 36 bits, keyed by the prefix's value.
    std::array<QHash<std::uint64_t, QString>, 3> blocks_;
};

}  // namespace uvv
