#pragma once

#include "icmp/ui/RepeatedTraceTable.h"
#include "shell/ui/Page.h"

#include <QHostAddress>
#include <QObject>
#include <QString>

#include <memory>

#include <qcoro/qcorotask.h>

#include "ui_TraceroutePage.h"

class QComboBox;

namespace uvv {

class EchoHandle;
class PingTraceroute;
class Shell;
struct EchoReply;
struct PingTarget;

// The Traceroute page: echo requests to the host with a time-to-live that grows by one per step,
// one row per probe in TRLV, until the host itself answers, a router says it cannot be reached,
// Stop, or time-to-live 255. With TRRepeat ticked the trace runs round after round until Stop,
// and TRLV shows each hop's loss and times, updated in place.
class TraceroutePage : public QObject, public Page {
    Q_OBJECT

public:
    // `target` is shared with the Ping page; `engine` holds the request options and the echo
    // time-out of every echo the application sends.
    TraceroutePage(Shell& shell, QWidget* frame, QComboBox* hostNameBox, PingTraceroute& engine,
                   PingTarget& target, QObject* parent = nullptr);

    QCoro::Task<> TRStartButton_Click();
    void TRStopButton_Click();
    // The trace loop towards `address` (an address text) with the echo payload `data`, reusing
    // `reply` for every probe.
    QCoro::Task<> RunTrace(QString address, QString data, EchoReply& reply);

    const Ui::TraceroutePage& form() const { return ui; }
    const TraceStatistics& repeatedStatistics() const { return repeated_.statistics(); }

    // Page
    const PageEntry& entry() const override;
    QPushButton* enterButton() const override { return ui.TRStartButton; }
    QTreeWidget* resultTable() const override { return ui.TRLV; }
    TableLayout tableLayout() const override;
    void loadSettings(SettingsStore& store) override;
    void saveSettings(SettingsStore& store) override;
    PageReport report() const override;
    void stopRun() override { TRStopButton_Click(); }

    // First and last time-to-live of a trace. The first probe reaches the first router, so step
    // N is the router N hops away.
    static constexpr int kFirstTtl = 1;
    static constexpr int kLastTtl = 255;
    // Seconds between the rounds of a repeated trace.
    static constexpr double kRoundPause = 1.0;

private:
    // One probe at time-to-live `ttl`; nothing when Stop ended it.
    QCoro::Task<std::optional<EchoReply>> probe(EchoHandle& handle, QHostAddress destination,
                                                QByteArray payload, int ttl);
    QCoro::Task<> traceOnce(EchoHandle& handle, QHostAddress destination, QByteArray payload,
                            EchoReply& reply);
    QCoro::Task<> traceRepeatedly(EchoHandle& handle, QHostAddress destination,
                                  QByteArray payload);
    QCoro::Task<> addRow(int step, EchoReply reply);
    // The "Hostname" text of an answer: the hop's name (looked up when ResolveHosts is ticked,
    // else "Hostname Not Resolved"), or what a destination-unreachable answer says, with the
    // name when one was found.
    QCoro::Task<QString> hostText(EchoReply reply);
    // The target as the status line names it: its name, or its address when it has none.
    QString targetText() const;
    // Puts the table's columns for a single or a repeated trace.
    void showColumns(bool repeated);

    Ui::TraceroutePage ui;
    Shell& shell_;
    QComboBox* hostNameBox_;
    PingTraceroute& engine_;
    PingTarget& target_;
    RepeatedTraceTable repeated_;
    // The table shows the columns of a repeated trace (from the start of one until the start of
    // a single one).
    bool repeatedColumns_ = false;
};

// True when an answer ends a trace: the target itself answered, or a router said the target
// cannot be reached.
bool EndsTrace(const EchoReply& reply, const QHostAddress& destination);

}  // namespace uvv
