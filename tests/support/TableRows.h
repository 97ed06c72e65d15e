#pragma once

#include <QStringList>
#include <QTreeWidget>

namespace uvv::test {

// The texts of every column of a result-table row; empty when the row does not exist.
inline QStringList rowTexts(const QTreeWidget* table, int row) {
    QStringList out;
    const QTreeWidgetItem* item = table ? table->topLevelItem(row) : nullptr;
    if (!item) return out;
    for (int c = 0; c < table->columnCount(); ++c) out << item->text(c);
    return out;
}

}  // namespace uvv::test
