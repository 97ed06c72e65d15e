#include "icmp/ui/TraceroutePage.h"

#include "shell/core/Activity.h"
#include "shell/core/AppInfo.h"
#include "shell/core/Shell.h"
#include "shell/core/VisibleText.h"
#include "shell/ui/ComboLists.h"
#include "shell/ui/PageSettings.h"
#include "shell/ui/ResultTable.h"
#include "icmp/core/EchoTexts.h"
#include "icmp/core/IcmpStatus.h"
#include "icmp/core/PingTraceroute.h"
#include "icmp/ui/EchoRowIcon.h"
#include "icmp/ui/OutsideTextDelegate.h"
#include "icmp/ui/PingTarget.h"
#include "net/core/CommonWinsock.h"
#include "net/core/DNSFunctions.h"
#include "platform/Addresses.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"

#include <QComboBox>
#include <QTreeWidget>

namespace uvv {

namespace {

const QString kNotResolved = QStringLiteral("Hostname Not Resolved");
const QString kTimedOut = QStringLiteral("Request Timed Out");

}  // namespace

bool EndsTrace(const EchoReply& reply, const QHostAddress& destination) {
    if (!reply.answered()) return false;
    return reply.Address == destination || reply.Status == kIcmpSuccess ||
           IsDestinationUnreachable(reply);
}

TraceroutePage::TraceroutePage(Shell& shell, QWidget* frame, QComboBox* hostNameBox,
                               PingTraceroute& engine, PingTarget& target, QObject* parent)
    : QObject(parent),
      shell_(shell),
      hostNameBox_(hostNameBox),
      engine_(engine),
      target_(target),
      repeated_(nullptr) {
    ui.setupUi(frame);
    repeated_ = RepeatedTraceTable(ui.TRLV);
    // Host names come from the resolver: shown with their control characters visible.
    ui.TRLV->setItemDelegate(new OutsideTextDelegate(ui.TRLV));
    connect(ui.TRStartButton, &QPushButton::clicked, this,
            [this] { shell_.launch(TRStartButton_Click()); });
    connect(ui.TRStopButton, &QPushButton::clicked, this, &TraceroutePage::TRStopButton_Click);
    connect(ui.TRLV, &QTreeWidget::itemDoubleClicked, this,
            [this] { CopySelectedRow(shell_, ui.TRLV, 1); });
}

void TraceroutePage::TRStopButton_Click() { shell_.RequestStop(); }

QString TraceroutePage::targetText() const {
    return ShowControls(target_.TargetHostName.isEmpty() ? target_.TargetAddress
                                                         : target_.TargetHostName);
}

void TraceroutePage::showColumns(bool repeated) {
    repeatedColumns_ = repeated;
    ApplyResultColumns(ui.TRLV, tableLayout());
}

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
    if (ui.ResolveHosts->isChecked()) {
        target_.TargetHostName = co_await GetHostNameFromIP(shell_, target_.TargetAddress);
    } else {
        // No reverse look-up is asked for; a name that did not resolve is still said.
        target_.TargetHostName.clear();
        if (target_.TargetAddress.isEmpty())
            co_await shell_.tell(QStringLiteral("String Passed Is An Invalid IP."),
                                 MessageIcon::Critical, kAppTitle);
    }
    ui.TRLV->clear();
    showColumns(ui.TRRepeat->isChecked());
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
    ui.TRRepeat->setEnabled(false);
    shell_.state().StopRequested = false;

    const std::optional<QHostAddress> destination = ParseAddress(address);
    shell_.SetStatusText(QStringLiteral("Tracing Route To ") + targetText());

    // Why the trace could not be made, for the status line in place of its end.
    QString failure;
    if (destination) {
        std::unique_ptr<EchoHandle> handle = engine_.openHandle(destination->protocol());
        if (!handle) {
            const QString reason = engine_.unavailableReason();
            // The notice with how to allow ICMP comes once per program run; the status line says
            // why every time.
            failure = reason.section(QLatin1Char('\n'), 0, 0);
            co_await TellIcmpUnavailable(shell_, target_, reason);
        } else {
            const QByteArray payload = echoPayload(data);
            if (repeatedColumns_) co_await traceRepeatedly(*handle, *destination, payload);
            else co_await traceOnce(*handle, *destination, payload, reply);
            co_await shell_.ActivityTick();
            handle.reset();
        }
    }

    ui.TRStartButton->setEnabled(true);
    ui.TRStopButton->setEnabled(false);
    ui.TRRepeat->setEnabled(true);
    co_await shell_.EndActivity();
    shell_.SetStatusText(failure.isEmpty() ? QStringLiteral("Traceroute Complete") : failure);
}

QCoro::Task<std::optional<EchoReply>> TraceroutePage::probe(EchoHandle& handle,
                                                            QHostAddress destination,
                                                            QByteArray payload, int ttl) {
    engine_.options().Ttl = static_cast<std::uint8_t>(ttl);
    co_await shell_.ActivityTick();
    const std::optional<EchoReply> answer =
        co_await engine_.sendOnHandle(handle, destination, payload, kEchoReplyBufferSize,
                                      engine_.echoTimeoutMs(), &shell_.stopSignal());
    // Stop ended the probe before its answer: it has no outcome.
    if (!answer) co_return std::nullopt;
    co_await shell_.ActivityTick();
    co_return answer;
}

QCoro::Task<> TraceroutePage::traceOnce(EchoHandle& handle, QHostAddress destination,
                                        QByteArray payload, EchoReply& reply) {
    int step = 0;
    for (int ttl = kFirstTtl; ttl <= kLastTtl && !shell_.stopRequested(); ++ttl) {
        reply = EchoReply{};
        const std::optional<EchoReply> answer = co_await probe(handle, destination, payload, ttl);
        if (!answer) break;
        reply = *answer;
        ++step;
        co_await addRow(step, reply);
        // The host itself answered, or a router said it cannot be reached: the trace ends here
        // (after its row's name look-up, which a stop would cut short).
        if (EndsTrace(reply, destination)) shell_.state().StopRequested = true;
    }
}

QCoro::Task<> TraceroutePage::traceRepeatedly(EchoHandle& handle, QHostAddress destination,
                                              QByteArray payload) {
    repeated_.clear();
    // Once a round has reached the end of the path, later rounds go no further than that step,
    // so that a lost answer of the last hop does not probe past it.
    int lastStep = kLastTtl;
    for (int round = 1; !shell_.stopRequested(); ++round) {
        shell_.SetStatusText(QStringLiteral("Tracing Route To %1 (Round %2)").arg(targetText()).arg(round));
        for (int ttl = kFirstTtl; ttl <= lastStep && !shell_.stopRequested(); ++ttl) {
            const std::optional<EchoReply> answer =
                co_await probe(handle, destination, payload, ttl);
            if (!answer) co_return;
            const std::optional<int> added = repeated_.record(ttl, *answer);
            if (added) {
                const QString name = co_await hostText(*answer);
                repeated_.setName(ttl, *added, name);
            }
            if (EndsTrace(*answer, destination)) {
                lastStep = ttl;
                break;
            }
        }
        if (shell_.stopRequested()) break;
        co_await shell_.PauseUnlessStopped(kRoundPause);
    }
}

QCoro::Task<QString> TraceroutePage::hostText(EchoReply reply) {
    QString name = kNotResolved;
    if (ui.ResolveHosts->isChecked()) {
        name = co_await LookupHostName(shell_, AddressText(reply.Address));
        // Stop cut the look-up short: the row claims no name.
        if (shell_.stopRequested()) name.clear();
    }
    const QString unreachable = UnreachableText(reply);
    if (unreachable.isEmpty()) co_return name;
    const bool named = !name.isEmpty() && name != kNotResolved && name != QStringLiteral("Not Found");
    co_return named ? unreachable + QStringLiteral(" (") + name + QStringLiteral(")") : unreachable;
}

// A probe that nothing answered reads "*", no time and "Request Timed Out", with the no-reply
// icon; any other row names the node that answered and its round trip.
QCoro::Task<> TraceroutePage::addRow(int step, EchoReply reply) {
    // The name look-up waits with the window answering; the row is added complete once it has
    // its answer.
    const bool answered = reply.answered();
    QString name = kTimedOut;
    if (answered) name = co_await hostText(reply);
    auto* item = new QTreeWidgetItem(ui.TRLV);
    item->setText(0, RepeatedTraceTable::stepText(step));
    item->setText(1, answered ? AddressText(reply.Address) : QStringLiteral("*"));
    item->setText(2, answered ? RoundTripText(reply.RoundTripMicroseconds) : QString());
    item->setText(3, name);
    item->setIcon(0, EchoRowIcon(answered ? std::optional(reply.RoundTripMicroseconds) : std::nullopt));
    ui.TRLV->scrollToItem(item);
}

const PageEntry& TraceroutePage::entry() const {
    static const PageEntry e{3, QStringLiteral("Traceroute"), QStringLiteral("Traceroute"),
                             QStringLiteral("Traceroute Utility"), true, 3};
    return e;
}

TableLayout TraceroutePage::tableLayout() const {
    if (repeatedColumns_) {
        const QStringList titles = RepeatedTraceTable::captions();
        const double units[] = {1, 3, 3, 1.2, 1, 1, 1, 1, 1, 1.2};
        TableLayout layout{150, {}};
        for (int i = 0; i < titles.size(); ++i) layout.columns.push_back({titles[i], units[i]});
        return layout;
    }
    return {150,
            {{QStringLiteral("Step"), 1.5}, {QStringLiteral("IP Address"), 4},
             {QStringLiteral("MS"), 1.5}, {QStringLiteral("Hostname"), 10}}};
}

void TraceroutePage::loadSettings(SettingsStore& store) {
    loadCheckState(ui.ResolveHosts, store, QStringLiteral("ResolveHosts"));
    loadCheckState(ui.TRRepeat, store, QStringLiteral("TRRepeat"));
}

void TraceroutePage::saveSettings(SettingsStore& store) {
    saveCheckState(ui.ResolveHosts, store, QStringLiteral("ResolveHosts"));
    saveCheckState(ui.TRRepeat, store, QStringLiteral("TRRepeat"));
}

// The report carries every column the table shows: those of a repeated trace after one.
PageReport TraceroutePage::report() const {
    return {QStringLiteral("tracert.txt"), QStringLiteral("Output From the Traceroute Utility..."),
            {QStringLiteral("TraceRoute To: ") + hostNameBox_->currentText().trimmed()},
            ListToText(ui.TRLV, ui.TRLV->columnCount())};
}

}  // namespace uvv
