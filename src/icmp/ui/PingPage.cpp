#include "icmp/ui/PingPage.h"

#include "shell/core/Activity.h"
#include "shell/core/AppInfo.h"
#include "shell/core/Numbers.h"
#include "shell/core/Shell.h"
#include "shell/waits/Waits.h"
#include "shell/ui/Icons.h"
#include "shell/ui/ComboLists.h"
#include "shell/ui/PageSettings.h"
#include "shell/ui/ResultTable.h"
#include "icmp/core/IcmpStatus.h"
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

namespace {

// The attempt limit that stands for "until Stop".
constexpr std::int32_t kEndless = 99999;
constexpr double kMostAttempts = 32767;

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
}

void PingPage::PingStop_Click() { shell_.RequestStop(); }

QCoro::Task<> PingPage::PingStart_Click() {
    if (shell_.busy()) co_return;
    const QString host = hostNameBox_->currentText();
    if (IsHostMissing(shell_, host)) co_return;

    const double times = leadingNumber(ui.PingTimes->text());
    if (times < 0 || times > kMostAttempts) {
        co_await shell_.tell(QStringLiteral("The 'Ping Times' Value Cannot Be Over 32,767 or Less "
                                            "Than 0. (0 = Infinite Times)"),
                             MessageIcon::Information, kAppTitle);
        co_return;
    }
    std::int32_t limit = static_cast<std::int32_t>(roundHalfEven(times));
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
    shell_.SetStatusText(QStringLiteral("Pinging ") + target_.TargetHostName +
                         QStringLiteral("..."));
    ui.PINGLV->clear();

    EchoReply reply{};
    std::int32_t counter = 1;
    while (counter <= limit && !shell_.stopRequested()) {
        shell_.SetStatusText(QStringLiteral("Pinging %1 (Attempt %2)")
                                 .arg(target_.TargetHostName)
                                 .arg(counter));
        co_await shell_.ActivityTick();

        const QString data = ui.PingText->text().trimmed();
        const double ttlNumber = std::clamp(
            static_cast<double>(roundHalfEven(leadingNumber(ui.PacketTTL->currentText()))),
            static_cast<double>(std::numeric_limits<std::int16_t>::min()),
            static_cast<double>(std::numeric_limits<std::int16_t>::max()));
        const std::optional<std::int32_t> status =
            co_await engine_.SendIcmpEcho(target_.TargetAddress, data, reply,
                                          static_cast<std::int16_t>(ttlNumber), &shell_.stopSignal());
        // Stop ended the echo before its answer: the attempt has no outcome to list.
        if (!status) break;
        co_await shell_.ActivityTick();
        addRow(*status, reply);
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

void PingPage::addRow(std::int32_t status, const EchoReply& reply) {
    auto* item = new QTreeWidgetItem(ui.PINGLV);
    item->setText(0, target_.TargetAddress);
    item->setText(1, QString::number(reply.DataSize));
    item->setText(2, QString::number(reply.RoundTripTime));
    item->setText(3, QString::number(engine_.options().Ttl));
    item->setText(4, TitleCase(GetIcmpStatusText(status)));
    const auto ms = static_cast<std::int32_t>(
        std::min<std::uint32_t>(reply.RoundTripTime, std::numeric_limits<std::int32_t>::max()));
    item->setIcon(0, icons::responseTimeIcon(ResponseTimeIcon(ms)));
    ui.PINGLV->scrollToItem(item);
}

QCoro::Task<> PingPage::finishRun() {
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
}

void PingPage::saveSettings(SettingsStore& store) {
    saveText(ui.PingTimes, store, QStringLiteral("PingTimes"));
    saveText(ui.PingText, store, QStringLiteral("PingText"));
    saveText(ui.PingDelay, store, QStringLiteral("PingDelay"));
}

// The report carries four of the table's five columns: the status texts are not written.
PageReport PingPage::report() const {
    return {QStringLiteral("ping.txt"), QStringLiteral("Output From the Ping Utility..."),
            {QStringLiteral("Ping Host: ") + hostNameBox_->currentText().trimmed(),
             QStringLiteral("Number Of Ping Times: ") + ui.PingTimes->text().trimmed(),
             QStringLiteral("Packet Time to Live (TTL): ") + ui.PacketTTL->currentText().trimmed(),
             QStringLiteral("Ping Text Sent: ") + ui.PingText->text().trimmed()},
            ListToText(ui.PINGLV, 4)};
}

}  // namespace uvv
