#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace uvv {

// A result table's contents for an export: its column captions and, per row, the text of every
// column as received (a cell never filled is the empty text).
struct TableContent {
    QStringList columns;
    QList<QStringList> rows;
};

}  // namespace uvv
