#include "CopyMenu.h"

#include "ResultTable.h"
#include "shell/core/Csv.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTreeWidget>

#include <algorithm>

namespace uvv {

namespace {

// Takes Ctrl+C on the view before the view's own handling, which would copy one cell only.
class CopyKeyFilter : public QObject {
public:
    explicit CopyKeyFilter(QWidget* view) : QObject(view), view_(view) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != view_) return false;
        if (event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
            CopySelection(view_);
            return true;
        }
        return false;
    }

private:
    QWidget* view_;
};

void selectAll(QWidget* view) {
    if (auto* table = qobject_cast<QTreeWidget*>(view))
        table->selectAll();
    else if (auto* box = qobject_cast<QPlainTextEdit*>(view))
        box->selectAll();
    else if (auto* line = qobject_cast<QLineEdit*>(view))
        line->selectAll();
}

}  // namespace

QString SelectedRowsText(const QTreeWidget* table) {
    QString text;
    if (table == nullptr) return text;
    const int columns = std::max(table->columnCount(), 1);
    for (int row = 0; row < table->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = table->topLevelItem(row);
        if (!item->isSelected()) continue;
        QStringList cells;
        for (int column = 0; column < columns; ++column) cells << item->text(column);
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

QString SelectedRowsCsv(const QTreeWidget* table) {
    const TableContent selected = TableContentOf(table, true);
    if (selected.rows.isEmpty()) return QString();
    return CsvText(selected);
}

void CopySelection(QWidget* view) {
    QString text;
    if (auto* table = qobject_cast<QTreeWidget*>(view))
        text = SelectedRowsText(table);
    else if (auto* box = qobject_cast<QPlainTextEdit*>(view))
        // The text cursor gives paragraph separators for line ends; the clipboard wants '\n'.
        text = box->textCursor().selectedText().replace(QChar::ParagraphSeparator,
                                                        QLatin1Char('\n'));
    else if (auto* line = qobject_cast<QLineEdit*>(view))
        text = line->selectedText();
    if (text.isEmpty()) return;
    QGuiApplication::clipboard()->setText(text);
}

void InstallCopyMenu(QWidget* view) {
    auto* table = qobject_cast<QTreeWidget*>(view);
    if (table == nullptr && !qobject_cast<QPlainTextEdit*>(view) && !qobject_cast<QLineEdit*>(view))
        return;
    if (view->findChild<QAction*>(QStringLiteral("CopyAction"), Qt::FindDirectChildrenOnly))
        return;
    if (table) table->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* copy = new QAction(QStringLiteral("&Copy"), view);
    copy->setObjectName(QStringLiteral("CopyAction"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(copy, &QAction::triggered, view, [view] { CopySelection(view); });

    view->addAction(copy);
    if (table) {
        auto* csv = new QAction(QStringLiteral("Copy As C&SV"), view);
        csv->setObjectName(QStringLiteral("CopyAsCsvAction"));
        QObject::connect(csv, &QAction::triggered, table, [table] {
            const QString text = SelectedRowsCsv(table);
            if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
        });
        view->addAction(csv);
    }

    auto* all = new QAction(QStringLiteral("Select &All"), view);
    all->setObjectName(QStringLiteral("SelectAllAction"));
    all->setShortcut(QKeySequence::SelectAll);
    all->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(all, &QAction::triggered, view, [view] { selectAll(view); });

    view->addAction(all);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    view->installEventFilter(new CopyKeyFilter(view));
}

}  // namespace uvv
