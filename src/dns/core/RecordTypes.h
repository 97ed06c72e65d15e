#pragma once

#include <QList>
#include <QString>

#include <array>

namespace uvv {

// Mnemonic and description of one record type or class code.
struct RecordCodeEntry {
    QString Mnemonic;
    QString Description;
};

using RecordCodeTable = std::array<RecordCodeEntry, 256>;

// Types 0..255; unlisted codes have two empty texts. Built once, on first use, then read-only.
const RecordCodeTable& RecordTypeTable();
// Classes 0..255, same shape.
const RecordCodeTable& RecordClassTable();

// Empty for codes outside 0..255 and for unlisted codes.
QString TypeMnemonic(int code);
QString TypeDescription(int code);
QString ClassMnemonic(int code);
QString ClassDescription(int code);

// One entry of the DNS page's query-type list.
struct QueryTypeEntry {
    QString Text;  // mnemonic + " - " + description
    int Code = 0;
};

// The listed type codes in ascending order (39 entries, the first for code 1).
QList<QueryTypeEntry> QueryTypeEntries();

}  // namespace uvv
