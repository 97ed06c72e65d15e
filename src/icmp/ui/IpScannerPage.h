#pragma once

#include "shell/ui/Page.h"
#include "icmp/core/ParallelSweep.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include "ui_IpScannerPage.h"

class QComboBox;

namespace uvv {

class Shell;
struct ScanRange;

// The IP scanner page: a reverse lookup of every address from StartIP up to the last part in
// EndIP, one row per address in IPSCANLV. With "Scan In Parallel" ticked, every address is looked
// up at once and checked with an echo request, and hosts on a local link show their MAC address
// and its maker.
class IpScannerPage : public QObject, public Page {
    Q_OBJECT

public:
    // `sweep`: what the parallel scan uses of the machine (its DNS transport above all).
    IpScannerPage(Shell& shell, QWidget* frame, QComboBox* hostNameBox, QObject* parent = nullptr,
                  SweepServices sweep = {});

    QCoro::Task<> IPScanStart_Click();
    void IPScanStop_Click();
    QCoro::Task<> LoadIP_Click();
    void StartIP_Change();
    void StartIP_Validate();
    void EndIP_Validate();

    const Ui::IpScannerPage& form() const { return ui; }
    SweepServices& sweepServices() { return sweep_; }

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
    // Shows the problem on the status line and puts the focus into `field` at once.
    void reject(const QString& message, QWidget* field);
    // One address at a time, as the page has always scanned.
    QCoro::Task<> scanInTurn(ScanRange range);
    // Every address at once, with the alive check.
    QCoro::Task<> scanInParallel(ScanRange range);

    Ui::IpScannerPage ui;
    Shell& shell_;
    QComboBox* hostNameBox_;
    SweepServices sweep_;
    // True while a failed check puts the focus back, so that the field losing it then is not
    // checked in turn (two invalid fields would otherwise pass the focus back and forth).
    bool refocusing_ = false;
};

}  // namespace uvv
