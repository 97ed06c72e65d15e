#include "icmp/ui/PingPage.h"

#include "shell/core/Activity.h"
#include "shell/core/AppInfo.h"
#include "shell/core/Numbers.h"
#include "shell/core/Shell.h"
#include "shell/core/VisibleText.h"
#include "shell/waits/Waits.h"
#include "shell/ui/ComboLists.h"
#include "shell/ui/PageSettings.h"
#include "shell/ui/ResultTable.h"
#include "icmp/core/EchoTexts.h"
#include "icmp/core/IcmpStatus.h"
#include "icmp/core/PingTraceroute.h"
#include "icmp/ui/EchoRowIcon.h"
#include "icmp/ui/PingTarget.h"
#include "net/core/CommonWinsock.h"
#include "net/core/DNSFunctions.h"
#include "platform/Addresses.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"

#include <QComboBox>
#include <QLocale>
#include <QTreeWidget>

#include <algorithm>
#include <limits>

namespace uvv {

namespace {

// The attempt limit that stands for "until Stop".
constexpr std::int32_t kEndless = 99999;
constexpr double kMostAttempts = 32767;

// The round trip an attempt adds to the statistics and the graph: only an echo that came back
// counts as received.
std::optional<std::int64_t> receivedRoundTrip(std::int32_t status, const EchoReply& reply) {
    if (status != kIcmpSuccess || !reply.answered()) return std::nullopt;
    return reply.RoundTripMicroseconds;
}

}  // namespace

PingPage::PingPage(Shell& shell, QWidget* frame, QComboBox* hostNameBox, PingTraceroute& engine,
                   PingTarget& target, QObject* parent)
    : QObject(parent), shell_(shell), hostNameBox_(hostNameBox), engine_(engine), target_(target) {
    ui.setupUi(frame);
    // The time-to-live list "1" to "255" with "255" selected; the main window's load fills it the
    // same way.
    if (ui.PacketTTL->count() == 0) {
        for (int ttl = 1; ttl <= 255; ++ttl) ui.PacketTTL->addItem(QString::number(ttl));
        ui.PacketTTL->setCurrentIndex(254);
    }
    connect(ui.PingStart, &QPushButton::clicked, this, [this] { shell_.launch(PingStart_Click()); });
    connect(ui.PingStop, &QPushButton::clicked, this, &PingPage::PingStop_Click);
    connect(ui.PINGLV, &QTreeWidget::itemDoubleClicked, this,
            [this] { CopySelectedRow(shell_, ui.PINGLV, 1); });
    // The time-out also paces the Traceroute page's probes: every accepted value goes to the
    // engine at once.
    connect(ui.PingTimeout, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (const std::optional<int> timeout = EchoTimeoutOf(text)) engine_.setEchoTimeoutMs(*timeout);
    });
}

void PingPage::PingStop_Click() { shell_.RequestStop(); }

QCoro::Task<bool> PingPage::inputsAccepted() {
    const double times = leadingNumber(ui.PingTimes->text());
    if (times < 0 || times > kMostAttempts) {
        co_await shell_.tell(QStringLiteral("The 'Ping Times' Value Cannot Be Over 32,767 or Less "
                                            "Than 0. (0 = Infinite Times)"),
                             MessageIcon::Information, kAppTitle);
        co_return false;
    }
    if (echoPayload(ui.PingText->text().trimmed()).size() > kLargestPingText) {
        co_await shell_.tell(QStringLiteral("The 'Text To Send' Value Cannot Be Longer Than %1 "
                                            "Characters, The Largest Echo Payload Whose Reply "
                                            "Fits The Reply Buffer.")
                                 .arg(kLargestPingText),
                             MessageIcon::Information, kAppTitle);
        co_return false;
    }
    const std::optional<int> timeout = EchoTimeoutOf(ui.PingTimeout->text());
    if (!timeout) {
        co_await shell_.tell(QStringLiteral("The 'Echo Time-Out' Value Must Be A Number Of "
                                            "Milliseconds From %1 To %2.")
                                 .arg(kShortestEchoTimeoutMs)
                                 .arg(QLocale(QLocale::English).toString(kLongestEchoTimeoutMs)),
                             MessageIcon::Information, kAppTitle);
        co_return false;
    }
    engine_.setEchoTimeoutMs(*timeout);
    co_return true;
}

QCoro::Task<> PingPage::PingStart_Click() {
    if (shell_.busy()) co_return;
    const QString host = hostNameBox_->currentText();
    if (IsHostMissing(shell_, host)) co_return;
    const bool accepted = co_await inputsAccepted();
    if (!accepted) co_return;
    std::int32_t limit =
        static_cast<std::int32_t>(roundHalfEven(leadingNumber(ui.PingTimes->text())));
    if (limit == 0) limit = kEndless;

    // Busy from here: the name look-ups below wait with the window answering.
    shell_.BeginActivity();
    ShellState& state = shell_.state();
    state.StopRequested = false;
    ui.PingStart->setEnabled(false);
    ui.PingStop->setEnabled(true);
    AddToComboList(hostNameBox_);

    if (!SocketsStartup()) {
        co_await shell_.tell(QStringLiteral("Windows Sockets Is Not Responding."),
                             MessageIcon::Critical, kAppTitle);
        co_await finishRun();
        co_return;
    }

    target_.TargetAddress = co_await GetIPFromHostName(shell_, host);
    target_.TargetHostName = co_await GetHostNameFromIP(shell_, target_.TargetAddress);
    ui.PINGLV->clear();
    statistics_.clear();
    ui.PingGraph->clear();
    ui.PingStats->clear();
    // A name that does not resolve has been reported by the reverse look-up of the empty address
    // ("String Passed Is An Invalid IP."): there is nothing to ping.
    if (target_.TargetAddress.isEmpty()) {
        SocketsCleanup(shell_);
        co_await finishRun();
        co_return;
    }
    // The name comes from the resolver: its control characters show.
    const QString shownName = ShowControls(target_.TargetHostName);
    shell_.SetStatusText(QStringLiteral("Pinging ") + shownName + QStringLiteral("..."));

    EchoReply reply{};
    std::int32_t counter = 1;
    while (counter <= limit && !shell_.stopRequested()) {
        shell_.SetStatusText(QStringLiteral("Pinging %1 (Attempt %2)").arg(shownName).arg(counter));
        co_await shell_.ActivityTick();

        const QString data = ui.PingText->text().trimmed();
        const double ttlNumber = std::clamp(
            static_cast<double>(roundHalfEven(leadingNumber(ui.PacketTTL->currentText()))),
            static_cast<double>(std::numeric_limits<std::int16_t>::min()),
            static_cast<double>(std::numeric_limits<std::int16_t>::max()));
        const std::optional<std::int32_t> status = co_await engine_.SendIcmpEcho(
            target_.TargetAddress, data, reply, static_cast<std::int16_t>(ttlNumber),
            &shell_.stopSignal(), engine_.echoTimeoutMs());
        // Stop ended the echo before its answer: the attempt has no outcome to list.
        if (!status) break;
        co_await shell_.ActivityTick();
        addRow(*status, reply);
        const std::optional<std::int64_t> received = receivedRoundTrip(*status, reply);
        statistics_.add(received);
        ui.PingGraph->addAttempt(received);
        ui.PingStats->setText(statistics_.text());
        if (*status == kIcmpGeneralFailure)
            co_await TellIcmpUnavailable(shell_, target_, engine_.unavailableReason());

        const double delay = leadingNumber(ui.PingDelay->text());
        if (delay > 0) {
            shell_.SetStatusText(QStringLiteral("Delaying For ") + ui.PingDelay->text().trimmed() +
                                 QStringLiteral(" Seconds..."));
            // Stop ends the delay at once; the echo before it has already finished.
            co_await shell_.PauseUnlessStopped(delay);
        }
        if (limit != kEndless) ++counter;
    }
    SocketsCleanup(shell_);
    co_await finishRun();
}

// A row tells what came back: the node that answered (the target, or the router that reported
// an error), the round trip and the time-to-live the answer arrived with; an attempt that nothing
// answered keeps the target's address and leaves both empty.
void PingPage::addRow(std::int32_t status, const EchoReply& reply) {
    auto* item = new QTreeWidgetItem(ui.PINGLV);
    const bool answered = status != kIcmpBadIpFormat && reply.answered();
    item->setText(0, answered ? AddressText(reply.Address) : target_.TargetAddress);
    item->setText(1, QString::number(reply.DataSize));
    item->setText(2, answered ? RoundTripText(reply.RoundTripMicroseconds) : QString());
    item->setText(3, answered && reply.ReplyTtl ? QString::number(*reply.ReplyTtl) : QString());
    item->setText(4, TitleCase(GetIcmpStatusText(status)));
    item->setIcon(0, EchoRowIcon(answered ? std::optional(reply.RoundTripMicroseconds) : std::nullopt));
    ui.PINGLV->scrollToItem(item);
}

QCoro::Task<> PingPage::finishRun() {
    engine_.releaseHandles();
    co_await shell_.EndActivity();
    shell_.SetStatusText(QStringLiteral("Ping Complete"));
    ui.PingStart->setEnabled(true);
    ui.PingStop->setEnabled(false);
}

const PageEntry& PingPage::entry() const {
    static const PageEntry e{4, QStringLiteral("Ping"), QStringLiteral("Ping"),
                             QStringLiteral("Ping Utility"), true, 4};
    return e;
}

TableLayout PingPage::tableLayout() const {
    return {150,
            {{QStringLiteral("IP Address"), 4}, {QStringLiteral("Bytes"), 1.5},
             {QStringLiteral("MS"), 2}, {QStringLiteral("TTL"), 1.5}, {QStringLiteral("Status"), 6}}};
}

void PingPage::loadSettings(SettingsStore& store) {
    loadText(ui.PingTimes, store, QStringLiteral("PingTimes"), QStringLiteral("3"));
    loadText(ui.PingText, store, QStringLiteral("PingText"), QStringLiteral("PING"));
    loadText(ui.PingDelay, store, QStringLiteral("PingDelay"), QStringLiteral("0"));
    loadText(ui.PingTimeout, store, QStringLiteral("PingTimeout"),
             QString::number(kPingTimeoutMs));
    engine_.setEchoTimeoutMs(EchoTimeoutOf(ui.PingTimeout->text()).value_or(kPingTimeoutMs));
}

void PingPage::saveSettings(SettingsStore& store) {
    saveText(ui.PingTimes, store, QStringLiteral("PingTimes"));
    saveText(ui.PingText, store, QStringLiteral("PingText"));
    saveText(ui.PingDelay, store, QStringLiteral("PingDelay"));
    saveText(ui.PingTimeout, store, QStringLiteral("PingTimeout"));
}

// The report carries every column the table shows, the status last, and the run's statistics
// after the rows.
PageReport PingPage::report() const {
    QString body = ListToText(ui.PINGLV, ui.PINGLV->columnCount());
    if (statistics_.sent() > 0) body += statistics_.text() + QStringLiteral("\r\n");
    return {QStringLiteral("ping.txt"), QStringLiteral("Output From the Ping Utility..."),
            {QStringLiteral("Ping Host: ") + hostNameBox_->currentText().trimmed(),
             QStringLiteral("Number Of Ping Times: ") + ui.PingTimes->text().trimmed(),
             QStringLiteral("Packet Time to Live (TTL): ") + ui.PacketTTL->currentText().trimmed(),
             QStringLiteral("Ping Text Sent: ") + ui.PingText->text().trimmed(),
             QStringLiteral("Echo Time-Out (ms): ") + ui.PingTimeout->text().trimmed()},
            body};
}

}  // namespace uvv
