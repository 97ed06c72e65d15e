#pragma once

#include "shell/core/ResultColumns.h"
#include "shell/core/TableContent.h"

#include <QString>
#include <QtCore/qnamespace.h>

#include <Qt>

class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace uvv {

class Shell;

// Copies the first selected row at or after `first` (1-based) to the clipboard as plain text,
// the columns joined by " : ", and reports it on the status line. Does nothing while an
// operation runs or when no row is selected.
void CopySelectedRow(Shell& shell, QTreeWidget* table, int first);

// Rebuilds the columns of a result table (captions and widths) from its current width.
void ApplyResultColumns(QTreeWidget* table, const TableLayout& layout);

// The table as report text: a header line with the captions of the first `columns` columns, then
// one line per row with the row text and its first `columns` - 1 cells (a cell's text as
// received where it keeps one, see CellText); every field is followed by TAB and every line ends in CR LF. A cell
// never filled is written empty.
QString ListToText(const QTreeWidget* table, int columns);

// Where a cell keeps the text it received when what it shows differs (outside text with its
// control characters made visible); reports, exports and CSV copies read it from there.
inline constexpr int kReceivedTextRole = Qt::UserRole + 100;

// Shows outside text in a cell with its control characters visible (ShowControls) and keeps the
// text as received for reports and exports.
void SetCellText(QTreeWidgetItem* item, int column, const QString& received);

// The text of a cell as received: what SetCellText kept, else the text shown.
QString CellText(const QTreeWidgetItem* item, int column);

// The table's captions and every row's cells as received; with `selectedOnly`, the selected rows
// only, top to bottom.
TableContent TableContentOf(const QTreeWidget* table, bool selectedOnly = false);

// A text box's contents as shown, its lines ended by CR LF, for a report.
QString ShownText(const QPlainTextEdit* box);

}  // namespace uvv
