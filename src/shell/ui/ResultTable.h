#pragma once

#include "shell/core/ResultColumns.h"

#include <QString>
#include <QtCore/qnamespace.h>

class QPlainTextEdit;
class QTreeWidget;

namespace uvv {

class Shell;

// Copies the first selected row at or after `first` (1-based) to the clipboard as plain text,
// the columns joined by " : ", and reports it on the status line. Does nothing while an
// operation runs or when no row is selected.
void CopySelectedRow(Shell& shell, QTreeWidget* table, int first);

// Rebuilds the columns of a result table (captions and widths) from its current width.
void ApplyResultColumns(QTreeWidget* table, const TableLayout& layout);

// The item data role of a cell's text as received, where the cell shows outside text with its
// control characters made visible: reports write it instead of what the cell shows.
inline constexpr int kReportTextRole = Qt::UserRole + 82;

// The table as report text: a header line with the captions of the first `columns` columns, then
// one line per row with the row text and its first `columns` - 1 cells (a cell's kReportTextRole
// text where it has one); every field is followed by TAB and every line ends in CR LF. A cell
// never filled is written empty.
QString ListToText(const QTreeWidget* table, int columns);

// A text box's contents as shown, its lines ended by CR LF, for a report.
QString ShownText(const QPlainTextEdit* box);

}  // namespace uvv
