#include "RecordTypes.h"

#include <algorithm>

namespace uvv {

namespace {

struct Row {
    int code;
    const char* mnemonic;
    const char* description;
};

constexpr Row kTypes[] = {
    {1, "A", "Address"},
    {2, "NS", "Name server"},
    {3, "MD", "Mail destination"},
    {4, "MF", "Mail forwarder"},
    {5, "CNAME", "Canonical name"},
    {6, "SOA", "Start of authority"},
    {7, "MB", "Mailbox domain"},
    {8, "MG", "Mail group member"},
    {9, "MR", "Mail rename domain"},
    {10, "NULL", "Raw data record"},
    {11, "WKS", "Well-known service description"},
    {12, "PTR", "Domain pointer"},
    {13, "HINFO", "Host info"},
    {14, "MINFO", "Mailing list info"},
    {15, "MX", "Mail exchange"},
    {16, "TXT", "Text strings"},
    {17, "RP", "Responsible person"},
    {18, "AFSDB", "AFS database"},
    {19, "X25", "X25 PSDN address"},
    {20, "ISDN", "ISDN address"},
    {21, "RT", "Route through"},
    {22, "NSAP", "NSAP address"},
    {23, "NSAP-PTR", "NSAP-style domain pointer"},
    {24, "SIG", "Security signature"},
    {25, "KEY", "Security key"},
    {26, "PX", "X.400 mail mapping info"},
    {27, "GPOS", "Geographic position"},
    {28, "AAAA", "IPv6 address"},
    {29, "LOC", "Location"},
    {30, "NXT", "Next domain"},
    {33, "SRV", "Location of services"},
    {35, "NAPTR", "Naming authority pointer"},
    {36, "KX", "Key exchange delegation"},
    {100, "UINFO", "User info"},
    {101, "UID", "User ID"},
    {102, "GID", "Group ID"},
    {253, "MAILB", "Mailbox-related records"},
    {254, "MAILA", "Mail agent records"},
    {255, "ANY", "Any type"},
};

// Types of today's DNS, offered after the ones above.
constexpr Row kNewerTypes[] = {
    {39, "DNAME", "Delegation name"},
    {43, "DS", "Delegation signer"},
    {44, "SSHFP", "SSH key fingerprint"},
    {46, "RRSIG", "DNSSEC signature"},
    {47, "NSEC", "Next secure record"},
    {48, "DNSKEY", "DNS key"},
    {50, "NSEC3", "Hashed next secure record"},
    {51, "NSEC3PARAM", "NSEC3 parameters"},
    {52, "TLSA", "TLS certificate association"},
    {53, "SMIMEA", "S/MIME certificate association"},
    {59, "CDS", "Child delegation signer"},
    {60, "CDNSKEY", "Child DNS key"},
    {61, "OPENPGPKEY", "OpenPGP public key"},
    {62, "CSYNC", "Child-to-parent synchronisation"},
    {63, "ZONEMD", "Zone message digest"},
    {64, "SVCB", "Service binding"},
    {65, "HTTPS", "HTTPS service binding"},
    {256, "URI", "Uniform resource identifier"},
    {257, "CAA", "Certification authority authorisation"},
};

constexpr Row kClasses[] = {
    {1, "IN", "Internet"},
    {3, "CH", "CHAOS"},
    {4, "HS", "Hesiod"},
    {255, "ANY", "Any class"},
};

template <std::size_t N>
void fillTable(RecordCodeTable& table, const Row (&rows)[N]) {
    for (const Row& row : rows)
        if (row.code >= 0 && row.code < static_cast<int>(table.size()))
            table[static_cast<std::size_t>(row.code)] = {QString::fromLatin1(row.mnemonic),
                                                         QString::fromLatin1(row.description)};
}

template <std::size_t N>
RecordCodeTable buildTable(const Row (&rows)[N]) {
    RecordCodeTable table;
    fillTable(table, rows);
    return table;
}

// The newer type of a code above 255, or nullptr.
const Row* wideType(int code) {
    for (const Row& row : kNewerTypes)
        if (row.code == code && code > 255) return &row;
    return nullptr;
}

const RecordCodeEntry* lookup(const RecordCodeTable& table, int code) {
    if (code < 0 || code >= static_cast<int>(table.size())) return nullptr;
    return &table[static_cast<std::size_t>(code)];
}

}  // namespace

const RecordCodeTable& RecordTypeTable() {
    static const RecordCodeTable table = [] {
        RecordCodeTable t = buildTable(kTypes);
        fillTable(t, kNewerTypes);
        return t;
    }();
    return table;
}

const RecordCodeTable& RecordClassTable() {
    static const RecordCodeTable table = buildTable(kClasses);
    return table;
}

QString TypeMnemonic(int code) {
    if (const Row* wide = wideType(code)) return QString::fromLatin1(wide->mnemonic);
    const RecordCodeEntry* e = lookup(RecordTypeTable(), code);
    return e ? e->Mnemonic : QString();
}

QString TypeDescription(int code) {
    if (const Row* wide = wideType(code)) return QString::fromLatin1(wide->description);
    const RecordCodeEntry* e = lookup(RecordTypeTable(), code);
    return e ? e->Description : QString();
}

QString TypeText(int code) {
    const QString mnemonic = TypeMnemonic(code);
    if (!mnemonic.isEmpty() || code < 0 || code > 0xFFFF) return mnemonic;
    return QStringLiteral("TYPE") + QString::number(code);
}

QString ClassMnemonic(int code) {
    const RecordCodeEntry* e = lookup(RecordClassTable(), code);
    return e ? e->Mnemonic : QString();
}

QString ClassDescription(int code) {
    const RecordCodeEntry* e = lookup(RecordClassTable(), code);
    return e ? e->Description : QString();
}

QList<QueryTypeEntry> QueryTypeEntries() {
    QList<QueryTypeEntry> entries;
    auto add = [&entries](const Row& row) {
        entries.append({QString::fromLatin1(row.mnemonic) + QStringLiteral(" - ") +
                            QString::fromLatin1(row.description),
                        row.code});
    };
    for (const Row& row : kTypes) add(row);
    for (const Row& row : kNewerTypes) add(row);
    return entries;
}

std::optional<int> ParseQueryType(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const QList<QueryTypeEntry> entries = QueryTypeEntries();
    for (const QueryTypeEntry& e : entries)
        if (e.Text.compare(t, Qt::CaseInsensitive) == 0) return e.Code;
    // The mnemonic alone, or what comes before " - " of a listed entry's text.
    const QString mnemonic = t.section(QStringLiteral(" - "), 0, 0).trimmed();
    for (const QueryTypeEntry& e : entries)
        if (TypeMnemonic(e.Code).compare(mnemonic, Qt::CaseInsensitive) == 0) return e.Code;
    // RFC 3597: "TYPE" and the decimal code, 0 to 65535.
    if (mnemonic.startsWith(QLatin1String("TYPE"), Qt::CaseInsensitive)) {
        const QString digits = mnemonic.mid(4);
        bool ok = false;
        const uint code = digits.toUInt(&ok, 10);
        const bool plain = !digits.isEmpty() && digits.size() <= 5 &&
                           std::all_of(digits.begin(), digits.end(),
                                       [](QChar c) { return c.isDigit() && c.unicode() < 0x80; });
        if (ok && plain && code <= 0xFFFF) return static_cast<int>(code);
    }
    return std::nullopt;
}

}  // namespace uvv
