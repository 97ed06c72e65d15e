#include "tcpquery/ui/WhoisPage.h"

#include "net/core/DNSFunctions.h"
#include "net/errors/SocketErrors.h"
#include "shell/core/Activity.h"
#include "shell/core/BuiltInServers.h"
#include "shell/core/Shell.h"
#include "shell/core/SettingsStore.h"
#include "shell/core/Waits.h"
#include "shell/ui/ComboLists.h"
#include "shell/ui/PageSettings.h"
#include "shell/ui/ResultTable.h"
#include "tcpquery/ui/QueryFaces.h"

namespace uvv {

WhoisPage::WhoisPage(Shell& shell, QWidget* frame, QObject* parent)
    : QObject(parent), shell_(shell) {
    ui.setupUi(frame);
    reply_ = std::make_unique<ReplyView>(ui.txtWhois);
    connect(ui.WhoisButton, &QPushButton::clicked, this, &WhoisPage::WhoisButton_Click);
    connect(&exchange_, &QueryExchange::connected, this, &WhoisPage::onConnected);
    connect(&exchange_, &QueryExchange::dataArrived, this, &WhoisPage::onData);
    connect(&exchange_, &QueryExchange::sent, this, [this] { shell_.ActivityTick(); });
    connect(&exchange_, &QueryExchange::closed, this, &WhoisPage::onClosed);
    connect(&exchange_, &QueryExchange::failed, this, &WhoisPage::onFailed);
}

bool WhoisPage::running() const { return ui.WhoisButton->text() == QLatin1String("&Stop"); }

void WhoisPage::setRunningFace(bool running) {
    ui.WhoisButton->setText(running ? QStringLiteral("&Stop") : QStringLiteral("Query &Whois Server"));
    ui.WhoisButton->setToolTip(running ? QStringLiteral("Stop Whois Query")
                                       : QStringLiteral("Start Whois Query"));
}

void WhoisPage::WhoisButton_Click() {
    if (IsHostMissing(shell_, ui.WhoisServer->currentText())) return;
    if (running()) {
        exchange_.close();
        ++run_;
        setRunningFace(false);
        shell_.SetStatusText(QStringLiteral("Whois Query Cancelled"));
        shell_.EndActivity();
        return;
    }
    if (shell_.busy()) return;  // another tool's run
    exchange_.close();
    shell_.BeginActivity();
    const quint64 run = ++run_;
    setRunningFace(true);
    shell_.state().CurrentTool = entry().key;
    AddToComboList(ui.WhoisServer);
    shell_.SetStatusText(QStringLiteral("Querying Whois Server..."));
    PauseSeconds(0.5);
    if (run != run_) return;  // cancelled during the pause
    reply_->start();
    // The server as typed goes to the resolver; a name it does not know ends the query.
    const QString server = ui.WhoisServer->currentText();
    const QString address = GetIPFromHostName(shell_, server);
    if (run != run_) return;
    if (address.isEmpty()) {
        onFailed(GetSocketErrorText(11001));
        return;
    }
    exchange_.start(QHostAddress(address), 43);
}

void WhoisPage::onConnected() {
    shell_.ActivityTick();
    // A whois server takes the whole line as its query: the domain alone, then CR LF.
    exchange_.send(ui.WhoisDomain->text().toUtf8() + "\r\n");
}

void WhoisPage::onData(const QByteArray& piece) { reply_->append(piece); }

void WhoisPage::onClosed() {
    reply_->finish();
    shell_.ActivityTick();
    setRunningFace(false);
    ++run_;
    if (ui.txtWhois->toPlainText().trimmed().isEmpty())
        ui.txtWhois->setPlainText(QStringLiteral("No Data Returned."));
    PauseSeconds(0.5);
    shell_.EndActivity();
    shell_.SetStatusText(exchange_.wasCut() ? ReplyCutText() : QStringLiteral("Complete"));
}

void WhoisPage::onFailed(const QString& text) {
    ++run_;
    setRunningFace(false);
    shell_.EndActivity();
    shell_.SetStatusText(text);
}

void WhoisPage::stopRun() {
    if (!running()) return;
    exchange_.close();
    ++run_;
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
            {QStringLiteral("Whois Server: ") + ui.WhoisServer->currentText().trimmed(),
             QStringLiteral("Whois Domain: ") + ui.WhoisDomain->text().trimmed()},
            ShownText(ui.txtWhois)};
}

}  // namespace uvv
