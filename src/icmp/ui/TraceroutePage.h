#pragma once

#include "shell/ui/Page.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include "ui_TraceroutePage.h"

class QComboBox;

namespace uvv {

class PingTraceroute;
class Shell;
struct EchoReply;
struct PingTarget;

// The Traceroute page: echo requests to the host with a time-to-live that grows by one per step,
// one row per probe in TRLV, until the host itself answers, Stop, or time-to-live 255.
class TraceroutePage : public QObject, public Page {
    Q_OBJECT

public:
    // `target` is shared with the Ping page; `engine` holds the request options of every echo the
    // application sends.
    TraceroutePage(Shell& shell, QWidget* frame, QComboBox* hostNameBox, PingTraceroute& engine,
                   PingTarget& target, QObject* parent = nullptr);

    QCoro::Task<> TRStartButton_Click();
    void TRStopButton_Click();
    // The trace loop towards the dotted `address` with the echo payload `data`, reusing `reply`
    // for every probe.
    QCoro::Task<> RunTrace(QString address, QString data, EchoReply& reply);

    const Ui::TraceroutePage& form() const { return ui; }

    // Page
    const PageEntry& entry() const override;
    QPushButton* enterButton() const override { return ui.TRStartButton; }
    QTreeWidget* resultTable() const override { return ui.TRLV; }
    TableLayout tableLayout() const override;
    void loadSettings(SettingsStore& store) override;
    void saveSettings(SettingsStore& store) override;
    PageReport report() const override;
    void stopRun() override { TRStopButton_Click(); }

    // First and last time-to-live of a trace, and the time-out of one probe. The first probe
    // reaches the first router, so step N is the router N hops away.
    static constexpr int kFirstTtl = 1;
    static constexpr int kLastTtl = 255;
    static constexpr int kProbeTimeoutMs = 2700;

private:
    QCoro::Task<> addRow(int step, EchoReply reply, QString hop);

    Ui::TraceroutePage ui;
    Shell& shell_;
    QComboBox* hostNameBox_;
    PingTraceroute& engine_;
    PingTarget& target_;
};

}  // namespace uvv
