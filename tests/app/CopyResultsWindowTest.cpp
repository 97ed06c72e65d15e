#include "WindowHarness.h"
#include "shell/ui/CopyMenu.h"
#include "shell/ui/ResultTable.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace uvv {
namespace {

using test::WindowHarness;

QAction* viewAction(QWidget* view, const char* name) {
    return view->findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

void fillPingRows(QTreeWidget* table) {
    for (int r = 1; r <= 4; ++r)
        table->addTopLevelItem(new QTreeWidgetItem(
            QStringList{QStringLiteral("10.0.0.%1").arg(r), QStringLiteral("32"), QString(),
                        QStringLiteral("64"), QStringLiteral("OK %1").arg(r)}));
}

TEST(CopyResults, EveryResultTableAndTextBoxHasCopyAndSelectAllInItsContextMenu) {
    WindowHarness h;
    for (const char* name : {"DNSLV", "IPSCANLV", "TRLV", "PINGLV", "PORTSCANLV", "LILV",
                             "txtWhois", "FingerText", "QODText"}) {
        auto* view = h.find<QWidget>(QString::fromLatin1(name));
        ASSERT_NE(view, nullptr) << name;
        EXPECT_EQ(view->contextMenuPolicy(), Qt::ActionsContextMenu) << name;
        const QList<QAction*> actions = view->actions();
        // Tables also copy their rows as CSV, beside Copy.
        auto* table = qobject_cast<QTreeWidget*>(view);
        ASSERT_EQ(actions.size(), table ? 3 : 2) << name;
        EXPECT_EQ(actions[0], viewAction(view, "CopyAction")) << name;
        EXPECT_EQ(actions[0]->text(), QStringLiteral("&Copy")) << name;
        EXPECT_EQ(actions[0]->shortcut(), QKeySequence(QKeySequence::Copy)) << name;
        if (table) {
            EXPECT_EQ(actions[1], viewAction(view, "CopyAsCsvAction")) << name;
            EXPECT_EQ(actions[1]->text().remove(QLatin1Char('&')), QStringLiteral("Copy As CSV"))
                << name;
            EXPECT_EQ(table->selectionMode(), QAbstractItemView::ExtendedSelection) << name;
        }
        EXPECT_EQ(actions.last(), viewAction(view, "SelectAllAction")) << name;
        EXPECT_EQ(actions.last()->text(), QStringLiteral("Select &All")) << name;
    }
    // Input boxes keep their own editing menu.
    EXPECT_EQ(h.find<QWidget>(QStringLiteral("WhoisDomain"))->actions().size(), 0);
}

TEST(CopyResults, CopyPutsEverySelectedRowOnItsOwnLineWithTabs) {
    WindowHarness h;
    auto* table = h.find<QTreeWidget>(QStringLiteral("PINGLV"));
    h.find<QAction>(QStringLiteral("ToolButton_4"))->trigger();
    ASSERT_EQ(table->columnCount(), 5);
    fillPingRows(table);
    table->topLevelItem(3)->setSelected(true);
    table->topLevelItem(1)->setSelected(true);
    h.window().SetStatusText(QStringLiteral("before"));

    QApplication::clipboard()->setText(QStringLiteral("unchanged"));
    viewAction(table, "CopyAction")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("10.0.0.2\t32\t\t64\tOK 2\n10.0.0.4\t32\t\t64\tOK 4\n"));
    EXPECT_EQ(h.window().statusText(), QStringLiteral("before"));

    // Select All, then Ctrl+C on the table copies all four rows.
    viewAction(table, "SelectAllAction")->trigger();
    EXPECT_EQ(table->selectedItems().size(), 4);
    QApplication::clipboard()->setText(QStringLiteral("unchanged"));
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().count(QLatin1Char('\n')), 4);
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(
        QStringLiteral("10.0.0.1\t32\t\t64\tOK 1\n10.0.0.2\t")));

    // Nothing selected: the clipboard keeps what it had.
    table->clearSelection();
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST(CopyResults, CopyAsCsvPutsTheHeaderAndTheSelectedRowsAsReceived) {
    WindowHarness h;
    h.selectTool(7);
    auto* table = h.find<QTreeWidget>(QStringLiteral("PORTSCANLV"));
    ASSERT_EQ(table->columnCount(), 4);
    table->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("21"), QStringLiteral("Closed")}));
    auto* greeting = new QTreeWidgetItem(QStringList{QStringLiteral("22"), QStringLiteral("Open")});
    // A greeting shown with its controls visible is copied as it was received.
    SetCellText(greeting, 2, QStringLiteral("SSH-2.0, \"ü\"\x1b[0m\r\nnext"));
    EXPECT_NE(greeting->text(2), CellText(greeting, 2));
    table->addTopLevelItem(greeting);
    table->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("25"), QStringLiteral("Open"), QStringLiteral("mail"), QStringLiteral("smtp")}));
    table->topLevelItem(2)->setSelected(true);
    table->topLevelItem(1)->setSelected(true);

    QApplication::clipboard()->setText(QStringLiteral("unchanged"));
    viewAction(table, "CopyAsCsvAction")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Port,Status,Response,Service\r\n22,Open,\"SSH-2.0, \"\"ü\"\"\x1b[0m\r\nnext\",\r\n"
                             "25,Open,mail,smtp\r\n"));

    // Nothing selected: the clipboard keeps what it had.
    table->clearSelection();
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    viewAction(table, "CopyAsCsvAction")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST(CopyResults, DoubleClickStillCopiesOneRowWithItsSeparators) {
    WindowHarness h;
    auto* table = h.find<QTreeWidget>(QStringLiteral("PINGLV"));
    h.find<QAction>(QStringLiteral("ToolButton_4"))->trigger();
    fillPingRows(table);
    QCoro::waitFor(h.window().EndActivity());
    table->topLevelItem(2)->setSelected(true);
    table->topLevelItem(3)->setSelected(true);
    emit table->itemDoubleClicked(table->topLevelItem(2), 0);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("10.0.0.3 : 32 :  : 64 : OK 3"));
    EXPECT_EQ(h.window().statusText(), QStringLiteral("Data In Row 3 Copied To Clipboard"));
}

TEST(CopyResults, TextBoxCopiesItsSelectedLines) {
    WindowHarness h;
    h.find<QAction>(QStringLiteral("ToolButton_5"))->trigger();
    auto* box = h.find<QPlainTextEdit>(QStringLiteral("txtWhois"));
    box->setPlainText(QStringLiteral("Domain: example.test\nRegistrar: none"));
    viewAction(box, "SelectAllAction")->trigger();
    QApplication::clipboard()->setText(QStringLiteral("unchanged"));
    viewAction(box, "CopyAction")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Domain: example.test\nRegistrar: none"));

    QApplication::clipboard()->setText(QStringLiteral("unchanged"));
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Domain: example.test\nRegistrar: none"));
}

TEST(CopyResults, SelectedRowsTextWritesEveryColumnOfEachSelectedRow) {
    QTreeWidget table;
    table.setColumnCount(3);
    table.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("a"), QString(),
                                                          QStringLiteral("c")}));
    table.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("d")}));
    EXPECT_EQ(SelectedRowsText(&table), QString());
    table.setSelectionMode(QAbstractItemView::ExtendedSelection);
    table.topLevelItem(1)->setSelected(true);
    table.topLevelItem(0)->setSelected(true);
    EXPECT_EQ(SelectedRowsText(&table), QStringLiteral("a\t\tc\nd\t\t\n"));
}

}  // namespace
}  // namespace uvv
