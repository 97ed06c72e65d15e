#include "tcpquery/ui/WhoisPage.h"

#include "net/core/DNSFunctions.h"
#include "net/errors/SocketErrors.h"
#include "shell/core/Activity.h"
#include "shell/core/BuiltInServers.h"
#include "shell/core/Shell.h"
#include "shell/core/SettingsStore.h"
#include "shell/waits/Waits.h"
#include "shell/ui/ComboLists.h"
#include "shell/ui/PageSettings.h"
#include "shell/ui/ResultTable.h"
#include "tcpquery/ui/QueryFaces.h"

namespace uvv {

WhoisPage::WhoisPage(Shell& shell, QWidget* frame, QObject* parent)
    : QObject(parent), shell_(shell) {
    ui.setupUi(frame);
    reply_ = std::make_unique<ReplyView>(ui.txtWhois);
    connect(ui.WhoisButton, &QPushButton::clicked, this,
            [this] { shell_.launch(WhoisButton_Click()); });
    connect(&exchange_, &QueryExchange::dataArrived, this, &WhoisPage::onData);
}

bool WhoisPage::running() const { return ui.WhoisButton->text() == QLatin1String("&Stop"); }

void WhoisPage::setRunningFace(bool running) {
    ui.WhoisButton->setText(running ? QStringLiteral("&Stop") : QStringLiteral("Query &Whois Server"));
    ui.WhoisButton->setToolTip(running ? QStringLiteral("Stop Whois Query")
                                       : QStringLiteral("Start Whois Query"));
}

QCoro::Task<> WhoisPage::WhoisButton_Click() {
    if (IsHostMissing(shell_, ui.WhoisServer->currentText())) co_return;
    if (running()) {
        // The running query sees the stop and ends as cancelled.
        cancelled_ = true;
        shell_.RequestStop();
        co_return;
    }
    if (shell_.busy()) co_return;  // another tool's run
    exchange_.close();
    shell_.BeginActivity();
    shell_.state().StopRequested = false;
    cancelled_ = false;
    const StopSignal* stop = &shell_.stopSignal();
    setRunningFace(true);
    shell_.state().CurrentTool = entry().key;
    AddToComboList(ui.WhoisServer);
    shell_.SetStatusText(QStringLiteral("Querying Whois Server..."));
    const WaitEnd paused = co_await PauseSeconds(0.5, stop);
    if (paused == WaitEnd::Stopped) {
        co_await onStopped();
        co_return;
    }
    reply_->start();
    // The server as typed goes to the resolver; a name it does not know ends the query. Each of
    // its addresses is tried in the resolver's order until one takes the connection.
    const QString server = ui.WhoisServer->currentText();
    askedServer_ = server.trimmed();
    askedDomain_ = ui.WhoisDomain->text().trimmed();
    const QList<QHostAddress> addresses = co_await LookUpAddresses(shell_, server);
    if (stop->stopRequested()) {
        co_await onStopped();
        co_return;
    }
    if (addresses.isEmpty()) {
        co_await onFailed(GetSocketErrorText(11001));
        co_return;
    }
    const WaitEnd connected = co_await exchange_.connectFirst(addresses, 43, kConnectAttemptLimit, stop);
    if (connected == WaitEnd::Stopped) {
        co_await onStopped();
        co_return;
    }
    ExchangeSteps steps;
    steps.connected = [this]() -> QCoro::Task<> {
        co_await shell_.ActivityTick();
        // A whois server takes the whole line as its query: the domain alone, then CR LF.
        exchange_.send(ui.WhoisDomain->text().toUtf8() + "\r\n");
        co_await shell_.ActivityTick();
    };
    steps.closed = [this] { return onClosed(); };
    steps.failed = [this](QString text) { return onFailed(std::move(text)); };
    steps.stopped = [this] { return onStopped(); };
    co_await FollowExchange(exchange_, stop, std::move(steps));
}

void WhoisPage::onData(const QByteArray& piece) { reply_->append(piece); }

QCoro::Task<> WhoisPage::onClosed() {
    reply_->finish();
    co_await shell_.ActivityTick();
    setRunningFace(false);
    if (ui.txtWhois->toPlainText().trimmed().isEmpty())
        ui.txtWhois->setPlainText(QStringLiteral("No Data Returned."));
    co_await PauseSeconds(0.5, &shell_.stopSignal(), EndsOn::Close);
    co_await shell_.EndActivity();
    shell_.SetStatusText(exchange_.wasCut() ? ReplyCutText() : QStringLiteral("Complete"));
}

QCoro::Task<> WhoisPage::onFailed(QString text) {
    setRunningFace(false);
    co_await shell_.EndActivity();
    shell_.SetStatusText(text);
}

QCoro::Task<> WhoisPage::onStopped() {
    exchange_.close();
    reply_->finish();
    setRunningFace(false);
    if (cancelled_ && !shell_.closing())
        shell_.SetStatusText(QStringLiteral("Whois Query Cancelled"));
    co_await shell_.EndActivity();
}

void WhoisPage::stopRun() {
    if (!running()) return;
    exchange_.close();
    setRunningFace(false);
}

const PageEntry& WhoisPage::entry() const {
    static const PageEntry e{5, QStringLiteral("Whois"), QStringLiteral("Whois"),
                             QStringLiteral("Whois Utility"), false, 5};
    return e;
}

void WhoisPage::loadSettings(SettingsStore& store) {
    loadText(ui.WhoisDomain, store, QStringLiteral("LastWhoisDomain"), QString());
    LoadComboList(ui.WhoisServer, store, QStringLiteral("Whois"), BuiltInWhoisServers().first());
    if (ui.WhoisServer->count() == 0) AppendEntries(ui.WhoisServer, BuiltInWhoisServers());
}

void WhoisPage::saveSettings(SettingsStore& store) {
    SaveComboList(ui.WhoisServer, store, QStringLiteral("Whois"));
    saveText(ui.WhoisDomain, store, QStringLiteral("LastWhoisDomain"));
}

std::vector<RememberedList> WhoisPage::rememberedLists() const { return {{2, ui.WhoisServer}}; }

PageReport WhoisPage::report() const {
    return {QStringLiteral("whois.txt"), QStringLiteral("Output From the Whois Utility..."),
            {QStringLiteral("Whois Server: ") +
                 (askedServer_.isNull() ? ui.WhoisServer->currentText().trimmed() : askedServer_),
             QStringLiteral("Whois Domain: ") +
                 (askedServer_.isNull() ? ui.WhoisDomain->text().trimmed() : askedDomain_)},
            reply_->reportText()};
}

}  // namespace uvv
