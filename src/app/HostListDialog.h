#pragma once

#include <QDialog>

#include <array>

#include "ui_HostListDialog.h"

class QComboBox;
class QPushButton;

namespace uvv {

class Prompts;

// The host list maintenance dialog: working copies of the five remembered lists (hosts, DNS,
// whois, quote and time servers, in that row order) that the user can add to, delete from and
// clear. However the dialog is closed, the copies replace the main window's lists.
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

private:
    void AddHost_Click(int row);
    void DeleteHost_Click(int row);
    void ClearAllHosts_Click(int row);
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
};

}  // namespace uvv
