#pragma once

#include <QString>

class QTreeWidget;
class QWidget;

namespace uvv {

// Gives a result table (QTreeWidget) or a result text box (QPlainTextEdit, QLineEdit) a context
// menu with Copy and Select All, and makes Ctrl+C do what Copy does; a table also gets Copy As
// CSV. A table is let select several rows, so that they can be copied at once. The actions are
// children of the view, named "CopyAction", "CopyAsCsvAction" and "SelectAllAction". Other
// widgets are left as they are.
void InstallCopyMenu(QWidget* view);

// The selected rows of a table, top to bottom, one line each ending in a line feed, the row text
// and the text of every further column separated by TAB. Empty when no row is selected.
QString SelectedRowsText(const QTreeWidget* table);

// The selected rows of a table as CSV (RFC 4180): the header record of the captions, then one
// record per selected row, top to bottom, with every cell as received. Empty when no row is
// selected.
QString SelectedRowsCsv(const QTreeWidget* table);

// Copies what the view's Copy copies: a table's selected rows (SelectedRowsText), a text box's
// selected text. Leaves the clipboard alone when nothing is selected.
void CopySelection(QWidget* view);

}  // namespace uvv
