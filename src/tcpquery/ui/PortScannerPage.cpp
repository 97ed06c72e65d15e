#include "tcpquery/ui/PortScannerPage.h"

#include "net/core/DNSFunctions.h"
#include "net/errors/SocketErrors.h"
#include "shell/core/Shell.h"
#include "shell/waits/Waits.h"
#include "shell/ui/PageSettings.h"
#include "shell/ui/ResultTable.h"
#include "tcpquery/core/FallbackFetch.h"
#include "tcpquery/core/PortSweep.h"
#include "tcpquery/core/QueryTexts.h"
#include "tcpquery/ui/PortScanner.h"

#include <QNetworkAccessManager>

#include <cerrno>
#include <climits>
#include <cmath>

namespace uvv {

PortScannerPage::PortScannerPage(Shell& shell, QWidget* frame, QObject* parent)
    : QObject(parent), shell_(shell) {
    ui.setupUi(frame);
    // The time-out indicator is empty until a scan waits.
    ui.TOProgress->setValue(0);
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
    bool parallel = false;
    if (const std::optional<QString> problem = PortRangeProblem(inputs)) {
        summary = *problem;
    } else if (const std::optional<QString> wait = PortWaitProblem(inputs.wait)) {
        summary = *wait;
    } else {
        services_ = ServiceNames::load();
        if (ui.ScanLocalPorts->isChecked()) {
            co_await scanLocal(inputs, scanned, open);
            summary = ScanSummaryText(scanned, open);
        } else {
            QString failure;
            const QList<QHostAddress> addresses = co_await remoteAddresses(inputs, failure);
            if (!addresses.isEmpty()) {
                parallel = ui.PortScanParallel->isChecked();
                if (parallel)
                    co_await scanParallel(inputs, addresses, scanned, open, failure);
                else
                    co_await scanRemote(inputs, addresses, scanned, open);
            }
            summary = failure.isEmpty() ? ScanSummaryText(scanned, open) : failure;
        }
    }
    shell_.SetStatusText(summary);
    // The time-out bar is empty while no scan runs.
    ui.TOProgress->setValue(0);
    setInputsEnabled(true);
    ui.ScanPortsStopButton->setEnabled(false);
    // A parallel scan ends as soon as its last port is known; the paced one keeps its pause.
    if (parallel)
        shell_.FinishActivity();
    else
        co_await shell_.EndActivity();
}

QCoro::Task<QList<QHostAddress>> PortScannerPage::remoteAddresses(PortScanInputs inputs,
                                                                  QString& failure) {
    const QString host = ui.PortScanIP->text();
    if (host.size() < 2 || inputs.first > inputs.last) co_return QList<QHostAddress>();
    // The host is looked up once: a name that does not resolve ends the scan before its first
    // port rather than failing every port.
    QList<QHostAddress> addresses = co_await LookUpAddresses(shell_, host);
    addresses.removeAll(QHostAddress(QHostAddress::Broadcast));  // all ones is never an address
    if (shell_.stopRequested()) co_return QList<QHostAddress>();
    if (addresses.isEmpty()) failure = GetSocketErrorText(11001);
    co_return addresses;
}

QCoro::Task<> PortScannerPage::scanRemote(PortScanInputs inputs, QList<QHostAddress> addresses,
                                          long long& scanned, long long& open) {
    const QString host = ui.PortScanIP->text();
    for (long long port = inputs.first; port <= inputs.last; ++port) {
        QTreeWidgetItem* row = co_await beginPort(port, scanned);
        if (row == nullptr) break;
        shell_.SetStatusText(QStringLiteral("Scanning Port ") + QString::number(port) +
                             QStringLiteral(" On ") + host);
        const std::optional<PortOutcome> outcome =
            co_await scanPort(addresses, static_cast<int>(port), inputs.wait);
        if (!outcome) {
            // Stop cut the port's wait short before it answered: its state is not known.
            delete row;
            --scanned;
            break;
        }
        if (outcome->state == PortState::Open) ++open;
        fillRow(row, outcome->state, outcome->response);
        ui.PORTSCANLV->scrollToItem(row);
    }
}

QCoro::Task<std::optional<PortOutcome>> PortScannerPage::scanPort(QList<QHostAddress> addresses,
                                                                  int port, double wait) {
    const StopSignal* stop = &shell_.stopSignal();
    bool refused = false;
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        accepted_ = false;
        exchange_.start(addresses.at(i), static_cast<quint16>(port));
        // The last address (for most hosts the only one) is given the whole wait whatever it
        // answers, as the scan's pacing has it; an earlier one that fails makes way at once.
        const WaitEnd waited = co_await PSPause(wait, i + 1 < addresses.size());
        refused = refused || (exchange_.state() == ExchangeState::Failed &&
                              exchange_.failure() == QAbstractSocket::ConnectionRefusedError);
        exchange_.close();
        if (waited == WaitEnd::Stopped && !accepted_) co_return std::nullopt;
        if (!accepted_) continue;
        // A port that took the connection but said nothing is asked over HTTP; the connection
        // is closed first, so that a server taking one client at a time can answer.
        if (portResponse_.trimmed().isEmpty() && !stop->stopRequested())
            portResponse_ =
                co_await FetchFallback(web(), addresses.at(i), port, FallbackLimit(wait), stop);
        co_return PortOutcome{port, PortState::Open, portResponse_};
    }
    co_return PortOutcome{port, refused ? PortState::Closed : PortState::Filtered, {}};
}

QCoro::Task<> PortScannerPage::scanParallel(PortScanInputs inputs, QList<QHostAddress> addresses,
                                            long long& scanned, long long& open,
                                            QString& failure) {
    const StopSignal* stop = &shell_.stopSignal();
    const QString host = ui.PortScanIP->text();
    shell_.BlinkActivity();
    if (shell_.stopRequested()) co_return;
    PortSweep sweep(addresses, static_cast<int>(inputs.first), static_cast<int>(inputs.last),
                    WaitMilliseconds(inputs.wait), PortsInFlightHere(), web());
    if (!sweep.start()) {
        failure = GetSocketErrorText(SocketErrorCode(sweep.error()));
        co_return;
    }
    // The bar counts the ports done.
    ui.TOProgress->setMaximum(static_cast<int>(inputs.last - inputs.first + 1));
    ui.TOProgress->setValue(0);
    QElapsedTimer sinceTick;
    sinceTick.start();
    for (;;) {
        QTreeWidgetItem* newest = nullptr;
        for (const PortOutcome& outcome : sweep.takeFinished()) {
            ++scanned;
            if (outcome.state == PortState::Open) ++open;
            QTreeWidgetItem* row = insertRow(outcome.port);
            fillRow(row, outcome.state, outcome.response);
            if (newest == nullptr || outcome.port > newest->text(0).toInt()) newest = row;
        }
        ui.TOProgress->setValue(static_cast<int>(scanned));
        if (newest != nullptr && newest == ui.PORTSCANLV->topLevelItem(ui.PORTSCANLV->topLevelItemCount() - 1))
            ui.PORTSCANLV->scrollToItem(newest);
        if (sweep.done()) break;
        // Between batches nothing may be in flight for a moment; the line then keeps its port.
        if (const int port = sweep.lowestInFlight(); port > 0)
            shell_.SetStatusText(QStringLiteral("Scanning Port ") + QString::number(port) +
                                 QStringLiteral(" On ") + host);
        Wakeup progressed(stop);
        progressed.on(&sweep, &PortSweep::progressed);
        progressed.setDeadline(std::chrono::milliseconds(250));
        const WaitEnd end = co_await progressed;
        if (end == WaitEnd::Stopped) {
            // Every port in flight ends now; those done are listed.
            sweep.abort();
            continue;
        }
        // The lights blink a few times a second; the ports go on meanwhile.
        if (sinceTick.elapsed() >= 250) {
            shell_.BlinkActivity();
            sinceTick.restart();
        }
    }
    mostInFlight_ = sweep.mostInFlight();
    if (sweep.error() != 0) failure = GetSocketErrorText(SocketErrorCode(sweep.error()));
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
        fillRow(row, inUse ? PortState::Open : PortState::Closed, QByteArray());
        ui.PORTSCANLV->scrollToItem(row);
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

QTreeWidgetItem* PortScannerPage::insertRow(int port) {
    // Ports mostly finish in order, so the place is found from the end.
    int at = ui.PORTSCANLV->topLevelItemCount();
    while (at > 0 && ui.PORTSCANLV->topLevelItem(at - 1)->text(0).toInt() > port) --at;
    auto* row = new QTreeWidgetItem;
    row->setText(0, QString::number(port));
    ui.PORTSCANLV->insertTopLevelItem(at, row);
    return row;
}

void PortScannerPage::fillRow(QTreeWidgetItem* row, PortState state, const QByteArray& response) {
    row->setText(1, PortStateText(state));
    if (state == PortState::Open) {
        // The cell shows every control character; the report keeps the text as received.
        const QString received = ReceivedTextOf(response, true);
        row->setText(2, ShownReplyText(received));
        row->setData(2, kReceivedTextRole, received);
        row->setForeground(1, QColor(255, 0, 0));
        row->setForeground(2, QColor(255, 0, 0));
    } else {
        row->setText(2, QStringLiteral("None"));
    }
    row->setText(3, services_.nameOf(row->text(0).toInt()));
}

QCoro::Task<WaitEnd> PortScannerPage::PSPause(double interval, bool endsEarly) {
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
    WaitEnd end = WaitEnd::TimedOut;
    for (;;) {
        if (endsEarly && exchange_.state() == ExchangeState::Failed) {
            end = WaitEnd::Ready;
            break;
        }
        const qint64 left = interval_ms - pauseClock_.elapsed();
        if (left <= 0) break;
        Wakeup wait(&shell_.stopSignal());
        if (endsEarly) wait.on(&exchange_, &QueryExchange::failed);
        wait.setDeadline(std::chrono::milliseconds(left));
        end = co_await wait;
        if (end != WaitEnd::Ready) break;
    }
    progressTimer_.stop();
    ui.TOProgress->setValue(ui.TOProgress->maximum());
    co_return end;
}

QNetworkAccessManager& PortScannerPage::web() {
    if (!web_) web_ = std::make_unique<QNetworkAccessManager>();
    return *web_;
}

void PortScannerPage::setInputsEnabled(bool enabled) {
    for (QWidget* w : {static_cast<QWidget*>(ui.ScanBeginPort), static_cast<QWidget*>(ui.ScanEndPort),
                       static_cast<QWidget*>(ui.PScanMS), static_cast<QWidget*>(ui.ScanPortsButton),
                       static_cast<QWidget*>(ui.ScanLocalPorts),
                       static_cast<QWidget*>(ui.ScanRemotePorts),
                       static_cast<QWidget*>(ui.PortScanParallel)})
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
            // Response leaves room for the service name, which takes what is left.
            {{QStringLiteral("Port"), 2}, {QStringLiteral("Status"), 2},
             {QStringLiteral("Response"), 5}, {QStringLiteral("Service"), 3}}};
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
    ui.PortScanParallel->setChecked(readBoolean(store, QStringLiteral("PortScanParallel"), false));
}

void PortScannerPage::saveSettings(SettingsStore& store) {
    saveText(ui.ScanBeginPort, store, QStringLiteral("ScanBeginPort"));
    saveText(ui.ScanEndPort, store, QStringLiteral("ScanEndPort"));
    saveText(ui.PortScanIP, store, QStringLiteral("PortScanIP"));
    writeBoolean(store, QStringLiteral("ScanLocalPorts"), ui.ScanLocalPorts->isChecked());
    writeBoolean(store, QStringLiteral("ScanRemotePorts"), ui.ScanRemotePorts->isChecked());
    saveText(ui.PScanMS, store, QStringLiteral("PScanMS"));
    writeBoolean(store, QStringLiteral("PortScanParallel"), ui.PortScanParallel->isChecked());
}

PageReport PortScannerPage::report() const {
    QStringList parameters{QStringLiteral("Beginning Port: ") + ui.ScanBeginPort->text().trimmed(),
                           QStringLiteral("Ending Port: ") + ui.ScanEndPort->text().trimmed()};
    if (ui.ScanRemotePorts->isChecked()) {
        parameters << QStringLiteral("Scan Type: Remote")
                   << QStringLiteral("Scan Host Address: ") + ui.PortScanIP->text().trimmed();
        if (ui.PortScanParallel->isChecked()) parameters << QStringLiteral("Scan In Parallel");
    } else {
        parameters << QStringLiteral("Scan Type: Local");
    }
    return {QStringLiteral("portscan.txt"), QStringLiteral("Output From the Port Scanner Utility..."),
            parameters, ListToText(ui.PORTSCANLV, 4)};
}

}  // namespace uvv
