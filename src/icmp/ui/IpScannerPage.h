#pragma once

#include "shell/ui/Page.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include "ui_IpScannerPage.h"

class QComboBox;

namespace uvv {

class Shell;

// The IP scanner page: a reverse lookup of every address from StartIP up to the last part in
// EndIP, one row per address in IPSCANLV.
class IpScannerPage : public QObject, public Page {
    Q_OBJECT

public:
    IpScannerPage(Shell& shell, QWidget* frame, QComboBox* hostNameBox, QObject* parent = nullptr);

    QCoro::Task<> IPScanStart_Click();
    void IPScanStop_Click();
    QCoro::Task<> LoadIP_Click();
    void StartIP_Change();
    void StartIP_Validate();
    void EndIP_Validate();

    const Ui::IpScannerPage& form() const { return ui; }

    // Page
    const PageEntry& entry() const override;
    QPushButton* enterButton() const override { return ui.IPScanStart; }
    QTreeWidget* resultTable() const override { return ui.IPSCANLV; }
    TableLayout tableLayout() const override;
    // StartIP before EndIP: a new start address rewrites the end address.
    void loadSettings(SettingsStore& store) override;
    void saveSettings(SettingsStore& store) override;
    PageReport report() const override;
    void stopRun() override { IPScanStop_Click(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Puts the focus back into `field` after its check failed.
    void refocus(QWidget* field);

    Ui::IpScannerPage ui;
    Shell& shell_;
    QComboBox* hostNameBox_;
    // True while a failed check puts the focus back, so that the field losing it then is not
    // checked in turn (two invalid fields would otherwise pass the focus back and forth).
    bool refocusing_ = false;
};

}  // namespace uvv
