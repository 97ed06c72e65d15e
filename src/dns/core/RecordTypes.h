#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace uvv {

// Mnemonic and description of one record type or class code.
struct RecordCodeEntry {
    QString Mnemonic;
    QString Description;
};

using RecordCodeTable = std::array<RecordCodeEntry, 256>;

// Types 0..255; unlisted codes have two empty texts. Built once, on first use, then read-only.
// The two listed types above 255 (URI, CAA) are known to TypeMnemonic and TypeDescription.
const RecordCodeTable& RecordTypeTable();
// Classes 0..255, same shape.
const RecordCodeTable& RecordClassTable();

// Empty for unlisted codes and codes outside 0..255 (but URI and CAA, 256 and 257).
QString TypeMnemonic(int code);
QString TypeDescription(int code);
QString ClassMnemonic(int code);
QString ClassDescription(int code);

// The mnemonic of a type code, or "TYPE" + the code for an unlisted one (RFC 3597); empty outside
// 0..65535.
QString TypeText(int code);

// One entry of the DNS page's query-type list.
struct QueryTypeEntry {
    QString Text;  // mnemonic + " - " + description
    int Code = 0;
};

// The query-type list: the 39 types of the original list in code order (the first for code 1),
// then the 19 types of today's DNS (DNAME to CAA) in code order.
QList<QueryTypeEntry> QueryTypeEntries();

// The type code of a query type as typed or picked: an entry's text, a mnemonic ("aaaa"), or
// "TYPE" and a decimal code 0..65535 (RFC 3597); nothing for any other text.
std::optional<int> ParseQueryType(const QString& text);

}  // namespace uvv
