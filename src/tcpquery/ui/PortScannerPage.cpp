#include "tcpquery/ui/PortScannerPage.h"

#include "net/core/DNSFunctions.h"
#include "net/errors/SocketErrors.h"
#include "shell/core/Shell.h"
#include "shell/waits/Waits.h"
#include "shell/ui/PageSettings.h"
#include "shell/ui/ResultTable.h"
#include "tcpquery/core/QueryTexts.h"
#include "tcpquery/ui/PortScanner.h"

#include <QNetworkAccessManager>

#include <climits>
#include <cmath>

namespace uvv {

PortScannerPage::PortScannerPage(Shell& shell, QWidget* frame, QObject* parent)
    : QObject(parent), shell_(shell) {
    ui.setupUi(frame);
    // The time-out indicator starts full.
    ui.TOProgress->setValue(ui.TOProgress->maximum());
    connect(ui.ScanPortsButton, &QPushButton::clicked, this,
            [this] { shell_.launch(ScanPortsButton_Click()); });
    connect(ui.ScanPortsStopButton, &QPushButton::clicked, this,
            &PortScannerPage::ScanPortsStopButton_Click);
    connect(ui.ScanLocalPorts, &QRadioButton::clicked, this, &PortScannerPage::ScanLocalPorts_Click);
    connect(ui.ScanRemotePorts, &QRadioButton::clicked, this,
            &PortScannerPage::ScanRemotePorts_Click);
    connect(ui.PORTSCANLV, &QTreeWidget::itemDoubleClicked, this,
            [this] { CopySelectedRow(shell_, ui.PORTSCANLV, 1); });
    // The bar follows the wait a few dozen times a second; the wait itself costs no CPU.
    progressTimer_.setInterval(40);
    connect(&progressTimer_, &QTimer::timeout, this, [this] {
        ui.TOProgress->setValue(static_cast<int>(
            std::min<qint64>(pauseClock_.elapsed(), ui.TOProgress->maximum())));
    });
    connect(&exchange_, &QueryExchange::connected, this, [this] { accepted_ = true; });
    connect(&exchange_, &QueryExchange::dataArrived, this,
            [this](const QByteArray& piece) { portResponse_ = piece; });
}

PortScannerPage::~PortScannerPage() = default;

QCoro::Task<> PortScannerPage::ScanPortsButton_Click() {
    if (shell_.busy()) co_return;
    shell_.BeginActivity();
    ui.PORTSCANLV->clear();
    shell_.state().CurrentTool = entry().key;
    setInputsEnabled(false);
    ui.ScanPortsStopButton->setEnabled(true);
    ui.ScanPortsStopButton->setFocus();
    if (ui.PScanMS->text().trimmed().isEmpty()) ui.PScanMS->setText(QStringLiteral(".5"));
    co_await ScanPorts(ReadPortScanInputs(ui.ScanBeginPort->text(), ui.ScanEndPort->text(),
                                          ui.PScanMS->text()));
}

QCoro::Task<> PortScannerPage::ScanPorts(PortScanInputs inputs) {
    shell_.state().StopRequested = false;
    exchange_.close();
    long long scanned = 0;
    long long open = 0;
    QString summary;
    if (const std::optional<QString> problem = PortRangeProblem(inputs)) {
        summary = *problem;
    } else {
        if (ui.ScanLocalPorts->isChecked()) {
            co_await scanLocal(inputs, scanned, open);
            summary = ScanSummaryText(scanned, open);
        } else {
            co_await scanRemote(inputs, scanned, open);
            summary = scanned < 0 ? GetSocketErrorText(11001) : ScanSummaryText(scanned, open);
        }
    }
    shell_.SetStatusText(summary);
    setInputsEnabled(true);
    ui.ScanPortsStopButton->setEnabled(false);
    co_await shell_.EndActivity();
}

QCoro::Task<> PortScannerPage::scanRemote(PortScanInputs inputs, long long& scanned,
                                          long long& open) {
    const QString host = ui.PortScanIP->text();
    if (host.size() < 2 || inputs.first > inputs.last) co_return;
    const StopSignal* stop = &shell_.stopSignal();
    // The host is looked up once: a name that does not resolve ends the scan before its first
    // port rather than failing every port.
    const QString addressText = co_await GetIPFromHostName(shell_, host);
    if (stop->stopRequested()) co_return;
    if (addressText.isEmpty()) {
        scanned = -1;
        co_return;
    }
    const QHostAddress address(addressText);
    for (long long port = inputs.first; port <= inputs.last; ++port) {
        QTreeWidgetItem* row = co_await beginPort(port, scanned);
        if (row == nullptr) break;
        accepted_ = false;
        shell_.SetStatusText(QStringLiteral("Scanning Port ") + QString::number(port) +
                             QStringLiteral(" On ") + host);
        exchange_.start(address, static_cast<quint16>(port));
        const WaitEnd waited = co_await PSPause(inputs.wait);
        exchange_.close();
        if (waited == WaitEnd::Stopped && !accepted_) {
            // Stop cut the port's wait short before it answered: its state is not known.
            delete row;
            --scanned;
            break;
        }
        // A port that took the connection but said nothing is asked over HTTP; the connection is
        // closed first, so that a server taking one client at a time can answer.
        if (accepted_ && portResponse_.trimmed().isEmpty() && !stop->stopRequested()) {
            if (!web_) web_ = std::make_unique<QNetworkAccessManager>();
            portResponse_ =
                co_await FetchFallback(*web_, address, static_cast<int>(port), inputs.wait, stop);
        }
        if (accepted_) ++open;
        fillRow(row, accepted_, OneLineTextOf(portResponse_));
    }
}

QCoro::Task<> PortScannerPage::scanLocal(PortScanInputs inputs, long long& scanned,
                                         long long& open) {
    for (long long port = inputs.first; port <= inputs.last; ++port) {
        QTreeWidgetItem* row = co_await beginPort(port, scanned);
        if (row == nullptr) break;
        shell_.SetStatusText(QStringLiteral("Scanning Local Port ") + QString::number(port));
        co_await PauseSeconds(0.1, &shell_.stopSignal());
        std::function<QCoro::Task<>(double)> hold = [this](double wait) { return holdFor(wait); };
        const bool inUse =
            co_await LocalPortInUse(static_cast<int>(port), inputs.wait, std::move(hold));
        if (inUse) ++open;
        fillRow(row, inUse, QString());
    }
}

QCoro::Task<> PortScannerPage::holdFor(double wait) { co_await PSPause(wait); }

QCoro::Task<QTreeWidgetItem*> PortScannerPage::beginPort(long long port, long long& scanned) {
    co_await shell_.ActivityTick();
    if (shell_.stopRequested()) co_return nullptr;
    ++scanned;
    portResponse_.clear();
    auto* row = new QTreeWidgetItem(ui.PORTSCANLV);
    row->setText(0, QString::number(port));
    co_return row;
}

void PortScannerPage::fillRow(QTreeWidgetItem* row, bool isOpen, const QString& response) {
    if (isOpen) {
        row->setText(1, QStringLiteral("Open"));
        row->setText(2, response);
        row->setForeground(1, QColor(255, 0, 0));
        row->setForeground(2, QColor(255, 0, 0));
    } else {
        row->setText(1, QStringLiteral("Closed"));
        row->setText(2, QStringLiteral("None"));
    }
    ui.PORTSCANLV->scrollToItem(row);
}

QCoro::Task<WaitEnd> PortScannerPage::PSPause(double interval) {
    const double ms = std::round(interval * 1000.0);
    if (!(ms > 0)) {
        // No time to wait, but the events that are due still run.
        ui.TOProgress->setMaximum(1);
        ui.TOProgress->setValue(1);
        co_return co_await PauseSeconds(0, &shell_.stopSignal());
    }
    const int interval_ms = ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
    ui.TOProgress->setMaximum(interval_ms);
    ui.TOProgress->setValue(0);
    pauseClock_.start();
    progressTimer_.start();
    Wakeup wait(&shell_.stopSignal());
    wait.setDeadline(std::chrono::milliseconds(interval_ms));
    const WaitEnd end = co_await wait;
    progressTimer_.stop();
    ui.TOProgress->setValue(ui.TOProgress->maximum());
    co_return end;
}

void PortScannerPage::setInputsEnabled(bool enabled) {
    for (QWidget* w : {static_cast<QWidget*>(ui.ScanBeginPort), static_cast<QWidget*>(ui.ScanEndPort),
                       static_cast<QWidget*>(ui.PScanMS), static_cast<QWidget*>(ui.ScanPortsButton),
                       static_cast<QWidget*>(ui.ScanLocalPorts),
                       static_cast<QWidget*>(ui.ScanRemotePorts)})
        w->setEnabled(enabled);
    ui.PortScanIP->setEnabled(enabled && ui.ScanRemotePorts->isChecked());
}

void PortScannerPage::ScanPortsStopButton_Click() { shell_.RequestStop(); }

void PortScannerPage::ScanLocalPorts_Click() { ui.PortScanIP->setEnabled(false); }

void PortScannerPage::ScanRemotePorts_Click() { ui.PortScanIP->setEnabled(true); }

const PageEntry& PortScannerPage::entry() const {
    static const PageEntry e{7, QStringLiteral("Port Scanner"), QStringLiteral("Port Scanner"),
                             QStringLiteral("Port Scanner Utility"), false, 7};
    return e;
}

TableLayout PortScannerPage::tableLayout() const {
    return {150,
            {{QStringLiteral("Port"), 2}, {QStringLiteral("Status"), 2},
             {QStringLiteral("Response"), 15}}};
}

void PortScannerPage::loadSettings(SettingsStore& store) {
    loadText(ui.ScanBeginPort, store, QStringLiteral("ScanBeginPort"), QStringLiteral("1"));
    loadText(ui.ScanEndPort, store, QStringLiteral("ScanEndPort"), QStringLiteral("65530"));
    loadText(ui.PortScanIP, store, QStringLiteral("PortScanIP"), QString());
    // Option buttons of one group: setting one checked unchecks the other. The program only ever
    // writes one "True" and one "False"; a store that checks neither or both gets the local scan.
    const bool local = readBoolean(store, QStringLiteral("ScanLocalPorts"), true);
    const bool remote = readBoolean(store, QStringLiteral("ScanRemotePorts"), false);
    ui.ScanLocalPorts->setChecked(local);
    ui.ScanRemotePorts->setChecked(remote);
    if (local == remote) {
        ui.ScanRemotePorts->setChecked(false);
        ui.ScanLocalPorts->setChecked(true);
    }
    ui.PortScanIP->setEnabled(ui.ScanRemotePorts->isChecked());
    loadText(ui.PScanMS, store, QStringLiteral("PScanMS"), QStringLiteral(".5"));
}

void PortScannerPage::saveSettings(SettingsStore& store) {
    saveText(ui.ScanBeginPort, store, QStringLiteral("ScanBeginPort"));
    saveText(ui.ScanEndPort, store, QStringLiteral("ScanEndPort"));
    saveText(ui.PortScanIP, store, QStringLiteral("PortScanIP"));
    writeBoolean(store, QStringLiteral("ScanLocalPorts"), ui.ScanLocalPorts->isChecked());
    writeBoolean(store, QStringLiteral("ScanRemotePorts"), ui.ScanRemotePorts->isChecked());
    saveText(ui.PScanMS, store, QStringLiteral("PScanMS"));
}

PageReport PortScannerPage::report() const {
    QStringList parameters{QStringLiteral("Beginning Port: ") + ui.ScanBeginPort->text().trimmed(),
                           QStringLiteral("Ending Port: ") + ui.ScanEndPort->text().trimmed()};
    if (ui.ScanRemotePorts->isChecked()) {
        parameters << QStringLiteral("Scan Type: Remote")
                   << QStringLiteral("Scan Host Address: ") + ui.PortScanIP->text().trimmed();
    } else {
        parameters << QStringLiteral("Scan Type: Local");
    }
    return {QStringLiteral("portscan.txt"), QStringLiteral("Output From the Port Scanner Utility..."),
            parameters, ListToText(ui.PORTSCANLV, 3)};
}

}  // namespace uvv
