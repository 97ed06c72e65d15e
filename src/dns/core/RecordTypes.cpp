#include "RecordTypes.h"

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

constexpr Row kClasses[] = {
    {1, "IN", "Internet"},
    {3, "CH", "CHAOS"},
    {4, "HS", "Hesiod"},
    {255, "ANY", "Any class"},
};

template <std::size_t N>
RecordCodeTable buildTable(const Row (&rows)[N]) {
    RecordCodeTable table;
    for (const Row& row : rows)
        table[static_cast<std::size_t>(row.code)] = {QString::fromLatin1(row.mnemonic),
                                                     QString::fromLatin1(row.description)};
    return table;
}

const RecordCodeEntry* lookup(const RecordCodeTable& table, int code) {
    if (code < 0 || code >= static_cast<int>(table.size())) return nullptr;
    return &table[static_cast<std::size_t>(code)];
}

}  // namespace

const RecordCodeTable& RecordTypeTable() {
    static const RecordCodeTable table = buildTable(kTypes);
    return table;
}

const RecordCodeTable& RecordClassTable() {
    static const RecordCodeTable table = buildTable(kClasses);
    return table;
}

QString TypeMnemonic(int code) {
    const RecordCodeEntry* e = lookup(RecordTypeTable(), code);
    return e ? e->Mnemonic : QString();
}

QString TypeDescription(int code) {
    const RecordCodeEntry* e = lookup(RecordTypeTable(), code);
    return e ? e->Description : QString();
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
    const RecordCodeTable& table = RecordTypeTable();
    for (int code = 0; code < static_cast<int>(table.size()); ++code) {
        const RecordCodeEntry& e = table[static_cast<std::size_t>(code)];
        if (!e.Mnemonic.isEmpty())
            entries.append({e.Mnemonic + QStringLiteral(" - ") + e.Description, code});
    }
    return entries;
}

}  // namespace uvv
