#include "app/HostListDialog.h"

#include "platform/Prompts.h"
#include "shell/core/AppInfo.h"
#include "shell/ui/DesignScale.h"

#include <QComboBox>
#include <QIcon>
#include <QPushButton>
#include <QStyle>

namespace uvv {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString questionCaption() { return kAppTitle + QStringLiteral(" - List Maintenance"); }

// Shows `entries` in `box` with the first one selected (an empty text for an empty list).
void fill(QComboBox* box, const QStringList& entries) {
    box->clear();
    box->addItems(entries);
    if (!entries.isEmpty()) box->setCurrentIndex(0);
    if (box->isEditable()) box->setEditText(entries.isEmpty() ? QString() : entries.first());
}

QStringList entriesOf(const QComboBox* box) {
    QStringList list;
    for (int i = 0; i < box->count(); ++i) list << box->itemText(i);
    return list;
}

// Shows `text` in `box` again after a refill: its entry when it is one, and an editable box keeps
// any text as typed.
void keepText(QComboBox* box, const QString& text) {
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) box->setCurrentIndex(index);
    if (box->isEditable()) box->setEditText(text);
}

}  // namespace

HostListDialog::HostListDialog(Prompts& prompts, std::array<QComboBox*, kRows> mainWindowBoxes,
                               QWidget* parent)
    : QDialog(parent), prompts_(prompts), mainBoxes_(mainWindowBoxes) {
    ui_.setupUi(this);
    ScaleDesignGeometry(this);  // the design geometry grows with the window font
    setFixedSize(size());
    setWindowTitle(kAppTitle + QStringLiteral(" - Host List Maintenance"));
    const QIcon close = QIcon::fromTheme(QStringLiteral("window-close"),
                                         style()->standardIcon(QStyle::SP_DialogCloseButton));
    ui_.ExitButton->setIcon(close);
    connect(ui_.ExitButton, &QPushButton::clicked, this, &QWidget::close);

    for (int row = 0; row < kRows; ++row) {
        const QString n = QString::number(row);
        labels_[row] = findChild<QLabel*>(QStringLiteral("Label1_") + n);
        lists_[row] = findChild<QComboBox*>(QStringLiteral("HostList_") + n);
        addButtons_[row] = findChild<QPushButton*>(QStringLiteral("AddHost_") + n);
        deleteButtons_[row] = findChild<QPushButton*>(QStringLiteral("DeleteHost_") + n);
        clearButtons_[row] = findChild<QPushButton*>(QStringLiteral("ClearAllHosts_") + n);
        connect(addButtons_[row], &QPushButton::clicked, this,
                [this, row] { operations_.launch(AddHost_Click(row)); });
        connect(deleteButtons_[row], &QPushButton::clicked, this,
                [this, row] { operations_.launch(DeleteHost_Click(row)); });
        connect(clearButtons_[row], &QPushButton::clicked, this,
                [this, row] { operations_.launch(ClearAllHosts_Click(row)); });
        // An entry the user chooses in the list is the one its main window box then shows.
        connect(lists_[row], &QComboBox::activated, this, [this, row] { picked_[row] = true; });
        if (mainBoxes_[row] != nullptr) fill(lists_[row], entriesOf(mainBoxes_[row]));
        // Every row has the same three buttons; a screen reader names the list each one acts on.
        QString list = labels_[row]->text();
        list.remove(QLatin1Char('&'));
        for (QPushButton* button : {addButtons_[row], deleteButtons_[row], clearButtons_[row]})
            button->setAccessibleName(button->text().remove(QLatin1Char('&')) +
                                      QStringLiteral(": ") + list);
    }
    UpdateListButtons();
}

QString HostListDialog::GetListLabel(int row) const {
    if (row < 0 || row >= kRows) return QString();
    return labels_[row]->text();
}

void HostListDialog::UpdateListButtons() {
    for (int row = 0; row < kRows; ++row) {
        const bool hasEntries = lists_[row]->count() > 0;
        deleteButtons_[row]->setEnabled(hasEntries);
        clearButtons_[row]->setEnabled(hasEntries);
        addButtons_[row]->setEnabled(true);
    }
}

QCoro::Task<> HostListDialog::AddHost_Click(int row) {
    const QString answer = co_await prompts_.inputText(
        QStringLiteral("Add Host Name"),
        QStringLiteral("Enter The Hostname or IP Address To Add To: ") + kCrLf + kCrLf +
            GetListLabel(row),
        QPoint(200, 100));
    const QString name = answer.trimmed();
    if (!name.isEmpty()) {
        // New names go to the top, even when already listed.
        lists_[row]->insertItem(0, name);
        lists_[row]->setCurrentIndex(0);
        picked_[row] = true;
    }
    UpdateListButtons();
}

QCoro::Task<> HostListDialog::DeleteHost_Click(int row) {
    QComboBox* list = lists_[row];
    const QString text = list->currentText();
    if (text.trimmed().isEmpty()) co_return;
    const bool yes = co_await prompts_.askYesNo(QStringLiteral("Remove ") + kCrLf + kCrLf + text + kCrLf +
                                           kCrLf + QStringLiteral("from") + kCrLf + kCrLf +
                                           GetListLabel(row) + QStringLiteral("?"),
                                       MessageIcon::None, questionCaption());
    if (yes && list->currentIndex() >= 0) {
        list->removeItem(list->currentIndex());
        if (list->count() > 0) list->setCurrentIndex(0);
        picked_[row] = false;
    }
    UpdateListButtons();
}

QCoro::Task<> HostListDialog::ClearAllHosts_Click(int row) {
    QComboBox* list = lists_[row];
    if (list->count() == 0) co_return;
    const bool yes = co_await prompts_.askYesNo(
        QStringLiteral("Remove *ALL* host entries from ") + GetListLabel(row) + QStringLiteral("?"),
        MessageIcon::None, questionCaption());
    if (yes) {
        list->clear();
        picked_[row] = false;
    }
    UpdateListButtons();
}

void HostListDialog::applyToMainWindow() {
    if (applied_) return;
    applied_ = true;
    for (int row = 0; row < kRows; ++row) {
        QComboBox* box = mainBoxes_[row];
        if (box == nullptr) continue;
        const QString shown = box->currentText();
        const bool wasEntry = box->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
        const QStringList entries = entriesOf(lists_[row]);
        fill(box, entries);
        if (picked_[row]) {
            // The entry chosen (or added) in the dialog.
            keepText(box, lists_[row]->currentText());
        } else if (!wasEntry || entries.contains(shown)) {
            // The box keeps what it showed, typed or chosen, unless that entry was deleted.
            keepText(box, shown);
        }
    }
}

// Every way of closing the dialog (the picture button, the close box, Escape) ends here.
void HostListDialog::done(int result) {
    applyToMainWindow();
    QDialog::done(result);
}

}  // namespace uvv
