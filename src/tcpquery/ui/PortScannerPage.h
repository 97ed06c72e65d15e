#pragma once

#include "shell/ui/Page.h"
#include "tcpquery/core/PortScan.h"
#include "tcpquery/core/PortSweep.h"
#include "tcpquery/core/QueryExchange.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>

#include <qcoro/qcorotask.h>
#include <QTimer>

#include <memory>
#include <optional>

#include "ui_PortScannerPage.h"

class QNetworkAccessManager;

namespace uvv {

class Shell;

// The Port Scanner page: a connect scan of a port range on a remote host, one port at a time or
// many at once, or a listen test of the local machine's ports; one row per port in PORTSCANLV.
class PortScannerPage : public QObject, public Page {
    Q_OBJECT

public:
    PortScannerPage(Shell& shell, QWidget* frame, QObject* parent = nullptr);

    QCoro::Task<> ScanPortsButton_Click();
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

    // The most ports the last parallel scan had in flight at once.
    int mostInFlight() const { return mostInFlight_; }

    ~PortScannerPage() override;

private:
    // The scan loop over first..last, remote or local by the selected mode.
    QCoro::Task<> ScanPorts(PortScanInputs inputs);
    // The host's addresses for a remote scan, in the resolver's order; empty when it has none
    // (the status text then says why) or a stop came first.
    QCoro::Task<QList<QHostAddress>> remoteAddresses(PortScanInputs inputs, QString& failure);
    QCoro::Task<> scanRemote(PortScanInputs inputs, QList<QHostAddress> addresses,
                             long long& scanned, long long& open);
    // One port tried address by address; nothing when a stop cut it short before it answered.
    QCoro::Task<std::optional<PortOutcome>> scanPort(QList<QHostAddress> addresses, int port,
                                                     double wait);
    // Many ports at once; `failure` says why the scan could not go on, if it could not.
    QCoro::Task<> scanParallel(PortScanInputs inputs, QList<QHostAddress> addresses,
                               long long& scanned, long long& open, QString& failure);
    QCoro::Task<> scanLocal(PortScanInputs inputs, long long& scanned, long long& open);
    // The start of each port: the activity tick, the stop check (nothing when a stop was asked
    // for), the count, and the port's row; then its outcome once the port is done.
    QCoro::Task<QTreeWidgetItem*> beginPort(long long port, long long& scanned);
    // The row of a port, put among the rows in port order.
    QTreeWidgetItem* insertRow(int port);
    void fillRow(QTreeWidgetItem* row, PortState state, const QByteArray& response);
    // Waits the seconds with the window answering, the progress bar showing the time gone; a
    // wait of zero or less lets the pending events run once. Stop ends it at once. With
    // `endsEarly`, a failed connection attempt of the exchange ends it too.
    QCoro::Task<WaitEnd> PSPause(double interval, bool endsEarly = false);
    // PSPause for the local listen test, which holds a free port that long.
    QCoro::Task<> holdFor(double wait);
    void setInputsEnabled(bool enabled);
    QNetworkAccessManager& web();

    Ui::PortScannerPage ui;
    Shell& shell_;
    QueryExchange exchange_{kMaxPortResponseBytes};
    // The latest piece the scanned port sent, and whether it accepted the connection.
    QByteArray portResponse_;
    bool accepted_ = false;
    QTimer progressTimer_;
    QElapsedTimer pauseClock_;
    std::unique_ptr<QNetworkAccessManager> web_;
    ServiceNames services_;
    int mostInFlight_ = 0;
};

}  // namespace uvv
