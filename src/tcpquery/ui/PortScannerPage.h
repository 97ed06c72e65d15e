#pragma once

#include "shell/ui/Page.h"

#include <QObject>

#include "ui_PortScannerPage.h"

namespace uvv {

class Shell;

// The Port Scanner page: a connect scan of a port range on a remote host, or a listen test of
// the local machine's ports, one row per port in PORTSCANLV.
class PortScannerPage : public QObject, public Page {
    Q_OBJECT

public:
    PortScannerPage(Shell& shell, QWidget* frame, QObject* parent = nullptr);

    void ScanPortsStopButton_Click();
    // The remote address box is enabled only in remote mode.
    void ScanLocalPorts_Click();
    void ScanRemotePorts_Click();

    const Ui::PortScannerPage& form() const { return ui; }

    // Page
    const PageEntry& entry() const override;
    QPushButton* enterButton() const override { return ui.ScanPortsButton; }
    QTreeWidget* resultTable() const override { return ui.PORTSCANLV; }
    TableLayout tableLayout() const override;
    void loadSettings(SettingsStore& store) override;
    void saveSettings(SettingsStore& store) override;
    PageReport report() const override;
    void stopRun() override { ScanPortsStopButton_Click(); }

private:
    Ui::PortScannerPage ui;
    Shell& shell_;
};

}  // namespace uvv
