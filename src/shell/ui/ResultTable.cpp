#include "ResultTable.h"

#include "shell/core/ResultColumns.h"
#include "shell/core/Shell.h"
#include "shell/core/Twips.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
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

void ApplyResultColumns(QTreeWidget* table, const QString& pageKey) {
    if (table == nullptr) return;
    const auto columns = ResultColumnsFor(pageKey, pixelsToTwips(table->width()));
    if (columns.empty()) return;
    QStringList titles;
    for (const ResultColumn& c : columns) titles << c.title;
    table->setColumnCount(static_cast<int>(columns.size()));
    table->setHeaderLabels(titles);
    QHeaderView* header = table->header();
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(1);  // narrow tables keep their exact column proportions
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        header->resizeSection(i, std::max(0, static_cast<int>(std::lround(
                                                  twipsToPixels(columns[static_cast<size_t>(i)].widthTwips)))));
}

}  // namespace uvv
