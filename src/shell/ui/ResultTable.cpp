#include "ResultTable.h"

#include "shell/core/Shell.h"
#include "shell/core/Twips.h"
#include "shell/core/VisibleText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <cmath>

namespace uvv {

void CopySelectedRow(Shell& shell, QTreeWidget* table, int first) {
    if (!shell.state().Idle || table == nullptr) return;
    const int n = table->topLevelItemCount();
    for (int row = std::max(first, 1); row <= n; ++row) {
        QTreeWidgetItem* item = table->topLevelItem(row - 1);
        if (!item->isSelected()) continue;
        QString text = item->text(0);
        for (int j = 1; j < table->columnCount(); ++j) text += QStringLiteral(" : ") + item->text(j);
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(text);
        shell.SetStatusText(QStringLiteral("Data In Row %1 Copied To Clipboard").arg(row));
        return;
    }
}

void ApplyResultColumns(QTreeWidget* table, const TableLayout& layout) {
    if (table == nullptr || layout.columns.empty()) return;
    const auto columns = ResultColumnWidths(layout, pixelsToTwips(table->width(), Axis::Horizontal));
    QStringList titles;
    for (const ResultColumn& c : columns) titles << c.title;
    table->setColumnCount(static_cast<int>(columns.size()));
    table->setHeaderLabels(titles);
    QHeaderView* header = table->header();
    header->setMinimumSectionSize(1);  // narrow tables keep their exact column proportions
    // The last column takes what is left of the visible width, so that the columns fit the table
    // (its frame and a vertical scroll bar included) and it never scrolls sideways.
    header->setStretchLastSection(false);
    const int last = static_cast<int>(columns.size()) - 1;
    int used = 0;
    for (int i = 0; i < last; ++i) {
        const int width = std::max(0, twipsToWholePixels(columns[static_cast<size_t>(i)].widthTwips,
                                                         Axis::Horizontal));
        header->resizeSection(i, width);
        used += width;
    }
    // Room is kept for the vertical scroll bar before it shows: the stretched column never
    // shrinks below the width it had when stretching began, so once rows make the bar appear
    // the table would otherwise scroll sideways by the bar's width.
    int room = table->viewport()->width();
    if (table->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
        !table->verticalScrollBar()->isVisible())
        room -= table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                            table->verticalScrollBar());
    header->resizeSection(last, std::max(1, room - used));
    header->setStretchLastSection(true);
}

void SetCellText(QTreeWidgetItem* item, int column, const QString& received) {
    const QString shown = ShowControls(received);
    item->setText(column, shown);
    item->setData(column, kReceivedTextRole, shown == received ? QVariant() : QVariant(received));
}

QString CellText(const QTreeWidgetItem* item, int column) {
    const QVariant received = item->data(column, kReceivedTextRole);
    return received.isValid() ? received.toString() : item->text(column);
}

TableContent TableContentOf(const QTreeWidget* table, bool selectedOnly) {
    TableContent content;
    if (table == nullptr) return content;
    const QTreeWidgetItem* header = table->headerItem();
    for (int c = 0; c < table->columnCount(); ++c)
        content.columns << (header ? header->text(c) : QString());
    for (int r = 0; r < table->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* item = table->topLevelItem(r);
        if (selectedOnly && !item->isSelected()) continue;
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c) cells << CellText(item, c);
        content.rows << cells;
    }
    return content;
}

QString ListToText(const QTreeWidget* table, int columns) {
    const QString tab = QStringLiteral("\t");
    const QString lineEnd = QStringLiteral("\r\n");
    QString text;
    const QTreeWidgetItem* header = table->headerItem();
    for (int c = 0; c < columns; ++c) text += (header ? header->text(c) : QString()) + tab;
    text += lineEnd;
    for (int r = 0; r < table->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* item = table->topLevelItem(r);
        for (int c = 0; c < columns; ++c) text += CellText(item, c) + tab;
        text += lineEnd;
    }
    return text;
}

QString ShownText(const QPlainTextEdit* box) {
    QString text = box->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

}  // namespace uvv
