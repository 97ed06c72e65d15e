#pragma once

#include "icmp/core/PingStatistics.h"
#include "shell/ui/Page.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include "ui_PingPage.h"

class QComboBox;

namespace uvv {

class PingTraceroute;
class Shell;
struct EchoReply;
struct PingTarget;

// The Ping page: one echo request per attempt to the host of the shared host box, one row per
// attempt in PINGLV, the run's statistics in PingStats and its round trips in PingGraph.
class PingPage : public QObject, public Page {
    Q_OBJECT

public:
    // `target` is shared with the Traceroute page; `engine` holds the request options and the
    // echo time-out of every echo the application sends.
    PingPage(Shell& shell, QWidget* frame, QComboBox* hostNameBox, PingTraceroute& engine,
             PingTarget& target, QObject* parent = nullptr);

    QCoro::Task<> PingStart_Click();
    void PingStop_Click();

    const Ui::PingPage& form() const { return ui; }
    const PingStatistics& statistics() const { return statistics_; }

    // Page
    const PageEntry& entry() const override;
    QPushButton* enterButton() const override { return ui.PingStart; }
    QTreeWidget* resultTable() const override { return ui.PINGLV; }
    TableLayout tableLayout() const override;
    void loadSettings(SettingsStore& store) override;
    void saveSettings(SettingsStore& store) override;
    PageReport report() const override;
    void stopRun() override { PingStop_Click(); }

private:
    // Checks the inputs before a run; false (after saying why) when one is refused.
    QCoro::Task<bool> inputsAccepted();
    void addRow(std::int32_t status, const EchoReply& reply);
    QCoro::Task<> finishRun();

    Ui::PingPage ui;
    Shell& shell_;
    QComboBox* hostNameBox_;
    PingTraceroute& engine_;
    PingTarget& target_;
    PingStatistics statistics_;
};

}  // namespace uvv
