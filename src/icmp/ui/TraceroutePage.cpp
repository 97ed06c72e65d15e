#include "icmp/ui/TraceroutePage.h"

#include "shell/core/Activity.h"
#include "shell/core/AppInfo.h"
#include "shell/core/Shell.h"
#include "shell/ui/Icons.h"
#include "shell/ui/ComboLists.h"
#include "shell/ui/PageSettings.h"
#include "shell/ui/ResultTable.h"
#include "icmp/core/PingTraceroute.h"
#include "icmp/ui/PingTarget.h"
#include "net/core/CommonWinsock.h"
#include "net/core/DNSFunctions.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"

#include <QComboBox>
#include <QTreeWidget>

#include <algorithm>
#include <limits>

namespace uvv {

TraceroutePage::TraceroutePage(Shell& shell, QWidget* frame, QComboBox* hostNameBox,
                               PingTraceroute& engine, PingTarget& target, QObject* parent)
    : QObject(parent), shell_(shell), hostNameBox_(hostNameBox), engine_(engine), target_(target) {
    ui.setupUi(frame);
    connect(ui.TRStartButton, &QPushButton::clicked, this,
            [this] { shell_.launch(TRStartButton_Click()); });
    connect(ui.TRStopButton, &QPushButton::clicked, this, &TraceroutePage::TRStopButton_Click);
    connect(ui.TRLV, &QTreeWidget::itemDoubleClicked, this,
            [this] { CopySelectedRow(shell_, ui.TRLV, 1); });
}

void TraceroutePage::TRStopButton_Click() { shell_.RequestStop(); }

QCoro::Task<> TraceroutePage::TRStartButton_Click() {
    if (shell_.busy()) co_return;
    const QString host = hostNameBox_->currentText();
    if (IsHostMissing(shell_, host)) co_return;
    // Busy from here: the name look-ups below wait with the window answering.
    shell_.BeginActivity();
    shell_.state().StopRequested = false;
    AddToComboList(hostNameBox_);
    EchoReply reply{};
    target_.TargetAddress = co_await GetIPFromHostName(shell_, host);
    target_.TargetHostName = co_await GetHostNameFromIP(shell_, target_.TargetAddress);
    ui.TRLV->clear();
    if (!SocketsStartup()) {
        co_await shell_.tell(QStringLiteral("Windows Sockets is not responding.  Network Error"),
                             MessageIcon::Critical, kAppTitle);
        co_await shell_.EndActivity();
        co_return;
    }
    co_await shell_.ActivityTick();
    co_await RunTrace(target_.TargetAddress, QStringLiteral("TR"), reply);
    SocketsCleanup(shell_);
}

QCoro::Task<> TraceroutePage::RunTrace(QString address, QString data, EchoReply& reply) {
    ui.TRStartButton->setEnabled(false);
    ui.TRStopButton->setEnabled(true);
    ShellState& state = shell_.state();
    state.StopRequested = false;

    const std::uint32_t destination = InetAddr(address);
    shell_.SetStatusText(QStringLiteral("Tracing Route To ") + target_.TargetHostName);

    // Why the trace could not be made, for the status line in place of its end.
    QString failure;
    if (destination != kInvalidAddress) {
        std::unique_ptr<EchoHandle> handle = engine_.openHandle();
        if (!handle) {
            const QString reason = engine_.unavailableReason();
            // The notice with how to allow ICMP comes once per program run; the status line says
            // why every time.
            failure = reason.section(QLatin1Char('\n'), 0, 0);
            co_await TellIcmpUnavailable(shell_, target_, reason);
        } else {
            const QByteArray payload = echoPayload(data);
            std::int16_t step = 0;
            for (int ttl = kFirstTtl; ttl <= kLastTtl && !shell_.stopRequested(); ++ttl) {
                engine_.options().Ttl = static_cast<std::uint8_t>(ttl);
                co_await shell_.ActivityTick();
                // A probe that gets no answer must not show the previous hop again: it starts
                // from a zeroed record, so it reads 0.0.0.0 and 0.
                reply = EchoReply{};
                const std::optional<EchoReply> answer =
                    co_await engine_.sendOnHandle(*handle, destination, payload,
                                                  kEchoReplyBufferSize, kProbeTimeoutMs,
                                                  &shell_.stopSignal());
                // Stop ended the probe before its answer: it has no row.
                if (!answer) break;
                reply = *answer;
                co_await shell_.ActivityTick();
                ++step;
                const QString hop = IPBytesToText(reply.Address);
                co_await addRow(step, reply, hop);
                // The host itself answered: the trace ends here (after its row's name look-up,
                // which a stop would cut short).
                if (hop == target_.TargetAddress) state.StopRequested = true;
            }
            co_await shell_.ActivityTick();
            handle.reset();
        }
    }

    ui.TRStartButton->setEnabled(true);
    ui.TRStopButton->setEnabled(false);
    co_await shell_.EndActivity();
    shell_.SetStatusText(failure.isEmpty() ? QStringLiteral("Traceroute Complete") : failure);
}

QCoro::Task<> TraceroutePage::addRow(int step, EchoReply reply, QString hop) {
    // The name look-up waits with the window answering; the row is added complete once it has
    // its answer.
    QString name = QStringLiteral("Hostname Not Resolved");
    if (ui.ResolveHosts->isChecked()) {
        name = co_await LookupHostName(shell_, hop);
        // Stop cut the look-up short: the row claims no name.
        if (shell_.stopRequested()) name.clear();
    }
    auto* item = new QTreeWidgetItem(ui.TRLV);
    item->setText(0, QStringLiteral("%1").arg(step, 2, 10, QChar(u'0')));
    item->setText(1, hop);
    item->setText(2, QString::number(reply.RoundTripTime));
    item->setText(3, name);
    const auto ms = static_cast<std::int32_t>(
        std::min<std::uint32_t>(reply.RoundTripTime, std::numeric_limits<std::int32_t>::max()));
    item->setIcon(0, icons::responseTimeIcon(ResponseTimeIcon(ms)));
    ui.TRLV->scrollToItem(item);
}

const PageEntry& TraceroutePage::entry() const {
    static const PageEntry e{3, QStringLiteral("Traceroute"), QStringLiteral("Traceroute"),
                             QStringLiteral("Traceroute Utility"), true, 3};
    return e;
}

TableLayout TraceroutePage::tableLayout() const {
    return {150,
            {{QStringLiteral("Step"), 1.5}, {QStringLiteral("IP Address"), 4},
             {QStringLiteral("MS"), 1.5}, {QStringLiteral("Hostname"), 10}}};
}

void TraceroutePage::loadSettings(SettingsStore& store) {
    loadCheckState(ui.ResolveHosts, store, QStringLiteral("ResolveHosts"));
}

void TraceroutePage::saveSettings(SettingsStore& store) {
    saveCheckState(ui.ResolveHosts, store, QStringLiteral("ResolveHosts"));
}

PageReport TraceroutePage::report() const {
    return {QStringLiteral("tracert.txt"), QStringLiteral("Output From the Traceroute Utility..."),
            {QStringLiteral("TraceRoute To: ") + hostNameBox_->currentText().trimmed()},
            ListToText(ui.TRLV, 4)};
}

}  // namespace uvv
