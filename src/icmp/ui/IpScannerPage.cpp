#include "icmp/ui/IpScannerPage.h"

#include "shell/core/AppInfo.h"
#include "shell/core/Numbers.h"
#include "shell/core/Shell.h"
#include "shell/core/VisibleText.h"
#include "shell/ui/BusyPointer.h"
#include "shell/ui/PageSettings.h"
#include "shell/ui/ResultTable.h"
#include "icmp/core/PingTraceroute.h"
#include "icmp/ui/AddressText.h"
#include "icmp/ui/ScanRange.h"
#include "net/core/DNSFunctions.h"
#include "netbios/core/MACAddress.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QTreeWidget>

#include <chrono>

namespace uvv {

namespace {

bool outsideSegmentRange(double value) { return value < 0 || value > 255; }

// The "Hostname" cell of a name: "Not Found" for none.
QString hostnameCell(const QString& name) {
    return name == QStringLiteral("Not Found") || name.trimmed().isEmpty()
               ? QStringLiteral("Not Found")
               : ShowControls(name);
}

enum Column { AddressColumn, NameColumn, AliveColumn, TimeColumn, MacColumn, VendorColumn };

}  // namespace

IpScannerPage::IpScannerPage(Shell& shell, QWidget* frame, QComboBox* hostNameBox,
                             QObject* parent, SweepServices sweep)
    : QObject(parent), shell_(shell), hostNameBox_(hostNameBox), sweep_(std::move(sweep)) {
    ui.setupUi(frame);
    connect(ui.IPScanStart, &QPushButton::clicked, this,
            [this] { shell_.launch(IPScanStart_Click()); });
    connect(ui.IPScanStop, &QPushButton::clicked, this, &IpScannerPage::IPScanStop_Click);
    connect(ui.LoadIP, &QPushButton::clicked, this, [this] { shell_.launch(LoadIP_Click()); });
    connect(ui.StartIP, &QLineEdit::textChanged, this, &IpScannerPage::StartIP_Change);
    connect(ui.IPSCANLV, &QTreeWidget::itemDoubleClicked, this,
            [this] { CopySelectedRow(shell_, ui.IPSCANLV, 1); });
    // The parallel scan's columns come and go with the check box.
    connect(ui.IPScanParallel, &QCheckBox::toggled, this,
            [this] { ApplyResultColumns(ui.IPSCANLV, tableLayout()); });
    ui.StartIP->installEventFilter(this);
    ui.EndIP->installEventFilter(this);
}

bool IpScannerPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !refocusing_) {
        // Only a move of the focus within the window checks the field; leaving the window or
        // opening a menu does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == ui.StartIP) StartIP_Validate();
            else if (watched == ui.EndIP) EndIP_Validate();
        }
    }
    return QObject::eventFilter(watched, event);
}

void IpScannerPage::refocus(QWidget* field) {
    if (!field->isVisible()) return;
    // Deferred: the focus is still being handed to the next control while FocusOut runs.
    QMetaObject::invokeMethod(
        field,
        [this, field] {
            refocusing_ = true;
            field->setFocus(Qt::OtherFocusReason);
            refocusing_ = false;
        },
        Qt::QueuedConnection);
}

void IpScannerPage::reject(const QString& message, QWidget* field) {
    shell_.SetStatusText(message);
    // The check names the field to correct; the field that loses the focus is not checked.
    refocusing_ = true;
    field->setFocus(Qt::OtherFocusReason);
    refocusing_ = false;
}

void IpScannerPage::IPScanStop_Click() { shell_.RequestStop(); }

void IpScannerPage::StartIP_Change() {
    const QString text = ui.StartIP->text();
    if (IsIpv6Text(text)) {
        // An IPv6 start: the first seven groups written out, the last one to edit.
        if (const std::optional<QHostAddress> address = Ipv6FromText(text)) {
            ui.FirstThree->setText(Ipv6LeadingGroups(*address));
            ui.EndIP->setText(Ipv6LastGroup(*address));
        } else {
            ui.EndIP->clear();
            ui.FirstThree->setText(text);
        }
        return;
    }
    const QStringList parts = text.split(u'.');
    if (parts.size() < 4) {
        ui.EndIP->clear();
        ui.FirstThree->setText(text);
        return;
    }
    ui.FirstThree->setText(parts[0].trimmed() + u'.' + parts[1].trimmed() + u'.' +
                           parts[2].trimmed() + u'.');
    ui.EndIP->setText(parts[3].trimmed());
}

void IpScannerPage::StartIP_Validate() {
    const QString problem = StartAddressProblem(ui.StartIP->text());
    if (problem.isEmpty()) return;
    // The focus stays in the field; the status line says why.
    shell_.SetStatusText(problem);
    refocus(ui.StartIP);
}

void IpScannerPage::EndIP_Validate() {
    const QString firstThree = ui.FirstThree->text();
    const QString end = ui.EndIP->text();
    if (IsIpv6Text(ui.StartIP->text())) {
        if (end.trimmed().isEmpty() || ParseHexGroup(end)) return;
        shell_.SetStatusText(QStringLiteral("Invalid IPv6 Address Group (0 to ffff): ") +
                             firstThree + end);
        refocus(ui.EndIP);
        return;
    }
    if (!outsideSegmentRange(leadingNumber(end))) return;
    shell_.SetStatusText(QStringLiteral("Invalid IP Address Segment (0 to 255): ") + firstThree +
                         (firstThree.endsWith(u'.') ? QString() : QStringLiteral(".")) + end);
    refocus(ui.EndIP);
}

QCoro::Task<> IpScannerPage::LoadIP_Click() {
    const QString host = hostNameBox_->currentText().trimmed();
    if (!host.isEmpty()) {
        const QString address = co_await GetIPFromHostName(shell_, host);
        ui.StartIP->setText(address);
        co_return;
    }
    co_await shell_.tell(QStringLiteral("There Is No Hostname To Load From The Hostname Box.  "
                                        "Please Type In An IP Address To Begin With"),
                         MessageIcon::Exclamation, kAppTitle);
}

QCoro::Task<> IpScannerPage::IPScanStart_Click() {
    if (shell_.busy()) co_return;
    ShellState& state = shell_.state();
    state.StopRequested = false;
    ui.IPSCANLV->clear();

    const std::variant<ScanRange, ScanInputProblem> read =
        ReadScanRange(ui.StartIP->text(), ui.EndIP->text());
    if (const auto* problem = std::get_if<ScanInputProblem>(&read)) {
        reject(problem->message, problem->inEndField ? ui.EndIP : ui.StartIP);
        co_return;
    }
    const ScanRange range = std::get<ScanRange>(read);

    shell_.BeginActivity();
    ui.IPScanStart->setEnabled(false);
    ui.IPScanParallel->setEnabled(false);
    ui.IPScanStop->setEnabled(true);
    {
        BusyPointer busy;
        // A parallel sweep ends as soon as its last answer is in; the paced one keeps its pause.
        if (ui.IPScanParallel->isChecked()) {
            co_await scanInParallel(range);
            shell_.FinishActivity();
        } else {
            co_await scanInTurn(range);
            co_await shell_.EndActivity();
        }
        ui.IPScanStart->setEnabled(true);
        ui.IPScanParallel->setEnabled(true);
        ui.IPScanStop->setEnabled(false);
    }
    shell_.SetStatusText(QStringLiteral("Finished Scanning"));
}

QCoro::Task<> IpScannerPage::scanInTurn(ScanRange range) {
    for (int part = range.first; part <= range.last; ++part) {
        if (shell_.stopRequested()) {
            shell_.SetStatusText(QStringLiteral("Cancelling Scan..."));
            break;
        }
        const QString address = range.addressText(part);
        shell_.SetStatusText(QStringLiteral("Scanning IP Address: ") + address);
        auto* item = new QTreeWidgetItem(ui.IPSCANLV);
        item->setText(AddressColumn, address);
        ui.IPSCANLV->scrollToItem(item);
        co_await shell_.ActivityTick();
        const QString name = co_await LookupHostName(shell_, address);
        if (shell_.stopRequested()) {
            // Stop cut the look-up short: the address has no answer to show.
            shell_.SetStatusText(QStringLiteral("Cancelling Scan..."));
            break;
        }
        co_await shell_.ActivityTick();
        item->setText(NameColumn, hostnameCell(name));
        co_await shell_.ActivityTick();
    }
}

QCoro::Task<> IpScannerPage::scanInParallel(ScanRange range) {
    const int count = range.count();
    auto addressAt = [range](int index) { return range.addressText(range.first + index); };
    ParallelSweep sweep(sweep_, shell_.platform().icmp, kPingTimeoutMs, addressAt, count);
    QTreeWidget* table = ui.IPSCANLV;
    sweep.onStarted = [table, addressAt](int index) {
        auto* item = new QTreeWidgetItem(table);
        item->setText(AddressColumn, addressAt(index));
    };
    sweep.onName = [table](int index, const QString& name) {
        table->topLevelItem(index)->setText(NameColumn, hostnameCell(name));
    };
    sweep.onEcho = [table](int index, AliveCheck check) {
        QTreeWidgetItem* item = table->topLevelItem(index);
        if (check.outcome == AliveCheck::Outcome::Answered) {
            item->setText(AliveColumn, QStringLiteral("Yes"));
            item->setText(TimeColumn, QString::number(check.roundTripMs));
        } else if (check.outcome == AliveCheck::Outcome::NotAnswered) {
            item->setText(AliveColumn, QStringLiteral("No"));
        }
    };
    sweep.onHardware = [table](int index, const QByteArray& mac, const QString& vendor) {
        QTreeWidgetItem* item = table->topLevelItem(index);
        item->setText(MacColumn, MacAddressText(mac));
        item->setText(VendorColumn, ShowControls(vendor));
    };
    const auto progress = [this, count](int done) {
        shell_.SetStatusText(
            QStringLiteral("Scanning In Parallel: %1 Of %2 Addresses Done").arg(done).arg(count));
    };
    sweep.onProgress = progress;
    progress(0);

    QCoro::Task<> work = sweep.run(&shell_.stopSignal());
    // The activity lights blink a few times a second while the answers come in.
    while (!work.isReady()) {
        shell_.BlinkActivity();
        Wakeup pace(nullptr);
        pace.setDeadline(std::chrono::milliseconds(250));
        pace.on(&sweep, &ParallelSweep::finished);
        co_await pace;
    }
    co_await work;
    if (shell_.stopRequested()) {
        shell_.SetStatusText(QStringLiteral("Cancelling Scan..."));
        co_return;
    }
    if (const QString reason = sweep.icmpUnavailable(); !reason.isEmpty())
        co_await shell_.tell(reason, MessageIcon::Information, kAppTitle);
}

const PageEntry& IpScannerPage::entry() const {
    static const PageEntry e{2, QStringLiteral("IP Scanner"), QStringLiteral("IP Scanner"),
                             QStringLiteral("IP Scanner Utility"), false, 2};
    return e;
}

TableLayout IpScannerPage::tableLayout() const {
    if (ui.IPScanParallel->isChecked())
        return {150,
                {{QStringLiteral("IP Address"), 2.1}, {QStringLiteral("Hostname"), 2.9},
                 {QStringLiteral("Alive"), 1}, {QStringLiteral("MS"), 0.8},
                 {QStringLiteral("MAC Address"), 3.3}, {QStringLiteral("Vendor"), 1.9}}};
    return {150, {{QStringLiteral("IP Address"), 4}, {QStringLiteral("Hostname"), 10}}};
}

void IpScannerPage::loadSettings(SettingsStore& store) {
    loadText(ui.StartIP, store, QStringLiteral("StartIP"), QString());
    loadText(ui.EndIP, store, QStringLiteral("EndIP"), QString());
    loadCheckState(ui.IPScanParallel, store, QStringLiteral("IPScanParallel"));
}

void IpScannerPage::saveSettings(SettingsStore& store) {
    saveText(ui.StartIP, store, QStringLiteral("StartIP"));
    saveText(ui.EndIP, store, QStringLiteral("EndIP"));
    saveCheckState(ui.IPScanParallel, store, QStringLiteral("IPScanParallel"));
}

PageReport IpScannerPage::report() const {
    return {QStringLiteral("ipscan.txt"), QStringLiteral("Output From the IP Scanner Utility..."),
            {QStringLiteral("Starting IP Address: ") + ui.StartIP->text().trimmed(),
             QStringLiteral("Ending IP Address: ") + ui.FirstThree->text().trimmed() +
                 ui.EndIP->text().trimmed()},
            ListToText(ui.IPSCANLV, ui.IPSCANLV->columnCount())};
}

}  // namespace uvv
