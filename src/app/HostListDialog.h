#pragma once

#include "shell/waits/Waits.h"

#include <QDialog>

#include <array>

#include "ui_HostListDialog.h"

class QComboBox;
class QPushButton;

namespace uvv {

class Prompts;

// The host list maintenance dialog: working copies of the five remembered lists (hosts, DNS,
// whois, quote and time servers, in that row order) that the user can add to, delete from and
// clear. However the dialog is closed, the copies replace the main window's lists; each main window
// box keeps the text it showed (typed or chosen) unless the user chose or added another entry of
// that list, or deleted the entry it showed.
class HostListDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kRows = 5;

    HostListDialog(Prompts& prompts, std::array<QComboBox*, kRows> mainWindowBoxes,
                   QWidget* parent = nullptr);

    // The caption of the row's label.
    QString GetListLabel(int row) const;
    // Delete and Delete All are enabled only for rows whose list has entries.
    void UpdateListButtons();

    void done(int result) override;

    // The row buttons' handlers, which wait on their boxes; the dialog is destroyed only once
    // they have ended.
    OperationSet& operations() { return operations_; }

    QCoro::Task<> AddHost_Click(int row);
    QCoro::Task<> DeleteHost_Click(int row);
    QCoro::Task<> ClearAllHosts_Click(int row);

private:
    void applyToMainWindow();

    Ui::ZEZUREvuzavaRizo ui_;
    Prompts& prompts_;
    std::array<QComboBox*, kRows> mainBoxes_;
    std::array<QLabel*, kRows> labels_{};
    std::array<QComboBox*, kRows> lists_{};
    std::array<QPushButton*, kRows> addButtons_{};
    std::array<QPushButton*, kRows> deleteButtons_{};
    std::array<QPushButton*, kRows> clearButtons_{};
    bool applied_ = false;
    // The rows whose list had an entry chosen or added since the last delete.
    std::array<bool, kRows> picked_{};
    OperationSet operations_;
};

}  // namespace uvv
