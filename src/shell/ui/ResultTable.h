#pragma once

#include <QString>

class QTreeWidget;

namespace uvv {

class Shell;

// Copies the first selected row at or after `first` (1-based) to the clipboard as plain text,
// the columns joined by " : ", and reports it on the status line. Does nothing while an
// operation runs or when no row is selected.
void CopySelectedRow(Shell& shell, QTreeWidget* table, int first);

// Rebuilds the columns of a page's result table from its current width.
void ApplyResultColumns(QTreeWidget* table, const QString& pageKey);

}  // namespace uvv
