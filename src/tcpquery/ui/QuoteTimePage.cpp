#include "tcpquery/ui/QuoteTimePage.h"

#include "net/core/DNSFunctions.h"
#include "net/errors/SocketErrors.h"
#include "platform/ClockSetter.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"
#include "shell/core/Activity.h"
#include "shell/core/AppInfo.h"
#include "shell/core/BuiltInServers.h"
#include "shell/core/Shell.h"
#include "shell/waits/Waits.h"
#include "tcpquery/core/TimeProtocol.h"
#include "tcpquery/ui/QueryFaces.h"
#include "shell/core/SettingsStore.h"
#include "shell/ui/ComboLists.h"
#include "shell/ui/Icons.h"
#include "shell/ui/ResultTable.h"

namespace uvv {

QuoteTimePage::QuoteTimePage(Shell& shell, QWidget* frame, QObject* parent)
    : QObject(parent), shell_(shell) {
    // The query buttons show the "go" picture from the shared resources.
    icons::ensureResources();
    ui.setupUi(frame);
    quote_ = std::make_unique<ReplyView>(ui.QODText);
    connect(ui.GetQOD, &QPushButton::clicked, this, [this] { shell_.launch(GetQOD_Click()); });
    connect(ui.GetTime, &QPushButton::clicked, this, [this] { shell_.launch(GetTime_Click()); });
    connect(ui.UpdateTime, &QPushButton::clicked, this,
            [this] { shell_.launch(UpdateTime_Click()); });
    connect(&exchange_, &QueryExchange::dataArrived, this, &QuoteTimePage::onData);
    // The time connection stays open from here until the server closes it.
    connect(&exchange_, &QueryExchange::connected, this, [this] {
        if (query_ == Query::Time) connectedAt_.start();
    });
}

bool QuoteTimePage::quoteRunning() const { return ui.QODLabel->text() == QLatin1String("Stop"); }
bool QuoteTimePage::timeRunning() const { return ui.TimeLabel->text() == QLatin1String("Stop"); }

void QuoteTimePage::setQuoteFace(bool running, bool completed) {
    ui.QODLabel->setText(running ? QStringLiteral("Stop") : QStringLiteral("Go"));
    ui.GetQOD->setToolTip(running     ? QStringLiteral("Stop Getting Quote of the Day (QoD)")
                          : completed ? QStringLiteral("Get Qoute of the Day (QoD)")
                                      : QStringLiteral("Get Quote Of The Day (QoD)"));
    SetRunningColour(ui.GetQOD, running);
}

void QuoteTimePage::setTimeFace(bool running, bool completed) {
    ui.TimeLabel->setText(running ? QStringLiteral("Stop") : QStringLiteral("Go"));
    ui.GetTime->setToolTip(running ? QStringLiteral("Stop Getting Time")
                                   : QStringLiteral("Get Current UTC (Universal Time Coordinated)"));
    SetRunningColour(ui.GetTime, running);
    if (running) ui.UpdateTime->setEnabled(false);
    if (completed) ui.UpdateTime->setEnabled(true);
}

QCoro::Task<> QuoteTimePage::GetQOD_Click() { co_await startOrCancel(Query::Quote); }
QCoro::Task<> QuoteTimePage::GetTime_Click() { co_await startOrCancel(Query::Time); }

void QuoteTimePage::setFace(bool running, bool completed) {
    if (query_ == Query::Time)
        setTimeFace(running, completed);
    else
        setQuoteFace(running, completed);
}

QCoro::Task<> QuoteTimePage::startOrCancel(Query query) {
    const bool time = query == Query::Time;
    QComboBox* serverBox = time ? ui.TimeServer : ui.QODServer;
    if (IsHostMissing(shell_, serverBox->currentText())) co_return;
    if (time ? timeRunning() : quoteRunning()) {
        // The running query sees the stop and ends as cancelled.
        cancelled_ = true;
        shell_.RequestStop();
        co_return;
    }
    if (shell_.busy()) co_return;  // the other query, or another tool, is running
    exchange_.close();
    shell_.BeginActivity();
    shell_.state().StopRequested = false;
    cancelled_ = false;
    const StopSignal* stop = &shell_.stopSignal();
    query_ = query;
    // Time server entries are a place name in brackets, a blank and the host.
    const QString host = time ? TimeServerHost(serverBox->currentText()) : serverBox->currentText();
    co_await shell_.ActivityTick();
    setFace(true, false);
    shell_.state().CurrentTool = time ? QStringLiteral("Time") : QStringLiteral("QOD");
    AddToComboList(serverBox);
    if (time) {
        shell_.SetStatusText(QStringLiteral("Querying Time Server..."));
        TimeReply.clear();
        connectedAt_.invalidate();
        ui.TimeText->clear();
        decodedTime_.reset();
        decodedText_.clear();
    } else {
        shell_.SetStatusText(QStringLiteral("Querying QOD Server..."));
        quote_->start();
    }
    (time ? askedTimeServer_ : askedQuoteServer_) = serverBox->currentText();
    // Each address of the host is tried in the resolver's order until one takes the connection.
    QList<QHostAddress> addresses;
    if (!host.isEmpty()) addresses = co_await LookUpAddresses(shell_, host);
    if (stop->stopRequested()) {
        co_await onStopped();
        co_return;
    }
    if (addresses.isEmpty()) {
        co_await onFailed(GetSocketErrorText(11001));
        co_return;
    }
    const WaitEnd taken =
        co_await exchange_.connectFirst(addresses, time ? 37 : 17, kConnectAttemptLimit, stop);
    if (taken == WaitEnd::Stopped) {
        co_await onStopped();
        co_return;
    }
    ExchangeSteps steps;
    steps.connected = [this] { return shell_.ActivityTick(); };
    steps.closed = [this] { return onClosed(); };
    steps.failed = [this](QString text) { return onFailed(std::move(text)); };
    steps.stopped = [this] { return onStopped(); };
    co_await FollowExchange(exchange_, stop, std::move(steps));
}

void QuoteTimePage::onData(const QByteArray& piece) {
    if (query_ == Query::Time)
        TimeReply += piece;
    else
        quote_->append(piece);
}

QCoro::Task<> QuoteTimePage::onClosed() {
    co_await shell_.ActivityTick();
    if (query_ == Query::Time) {
        TimeDelay = connectedAt_.isValid() ? float(connectedAt_.elapsed() / 1000.0 / 2.0) : 0.0f;
        const QString text = co_await DecodeTimeReply(TimeReply);
        ui.TimeText->setText(text);
        setTimeFace(false, true);
        shell_.SetStatusText(QStringLiteral("Time Query Complete"));
    } else {
        quote_->finish();
        setQuoteFace(false, true);
    }
    co_await PauseSeconds(0.5, &shell_.stopSignal(), EndsOn::Close);
    co_await shell_.EndActivity();
    shell_.SetStatusText(exchange_.wasCut() ? ReplyCutText() : QStringLiteral("Complete"));
}

QCoro::Task<> QuoteTimePage::onFailed(QString text) {
    setFace(false, false);
    co_await shell_.EndActivity();
    shell_.SetStatusText(text);
}

QCoro::Task<> QuoteTimePage::onStopped() {
    exchange_.close();
    if (query_ == Query::Quote) quote_->finish();
    setFace(false, false);
    if (cancelled_ && !shell_.closing())
        shell_.SetStatusText(query_ == Query::Time ? QStringLiteral("Time Query Cancelled")
                                                   : QStringLiteral("QOD Query Cancelled"));
    co_await shell_.EndActivity();
}

QCoro::Task<QString> QuoteTimePage::DecodeTimeReply(QByteArray reply) {
    const std::optional<QDateTime> utc =
        DecodeTimeValue(reply, TimeDelay, QDateTime::currentDateTimeUtc());
    if (!utc) {
        co_await shell_.tell(QStringLiteral("NTP Server returned an invalid response."),
                             MessageIcon::Critical, QStringLiteral("Invalid Response "));
        co_return QString();
    }
    decodedTime_ = utc;
    decodedAt_ = monotonic_();
    decodedText_ = TimeValueText(*utc);
    co_return decodedText_;
}

QCoro::Task<> QuoteTimePage::UpdateTime_Click() {
    if (ui.TimeText->text().trimmed().isEmpty()) co_return;
    if (shell_.busy()) co_return;
    const bool yes = co_await shell_.ask(
        QStringLiteral("Set Your System Clock Using The Returned Time (Adjusted For Locale Setting)?"),
        MessageIcon::Question, kAppTitle);
    if (!yes) co_return;
    co_await SetClockFromText();
}

QCoro::Task<> QuoteTimePage::SetClockFromText() {
    const QString text = ui.TimeText->text().trimmed();
    // The decoded instant and the time since its reply arrived while its text stands unchanged
    // (the question may have stood open a while), else the text read back.
    const std::optional<QDateTime> utc =
        (decodedTime_ && text == decodedText_)
            ? std::optional<QDateTime>(ClockSettingTime(*decodedTime_, monotonic_() - decodedAt_))
            : ReadTimeValueText(text);
    if (!utc) {
        shell_.SetStatusText(QStringLiteral("System Clock Not Set: \"%1\" Is Not A Date And Time").arg(text));
        co_return;
    }
    ClockSetter* clock = shell_.platform().clock;
    if (clock == nullptr) {
        shell_.SetStatusText(QStringLiteral("System Clock Not Set: No Clock Service"));
        co_return;
    }
    if (shell_.busy()) co_return;
    // The desktop may ask for a password first, so the call waits off the UI thread.
    shell_.BeginActivity();
    shell_.state().StopRequested = false;
    const QDateTime when = *utc;
    auto setClock = [clock, when] { return clock->setSystemTimeUtc(when); };
    const std::optional<QString> refusal =
        co_await RunOffThread(std::move(setClock), &shell_.stopSignal());
    co_await shell_.EndActivity();
    if (!refusal) co_return;  // the window is closing
    shell_.SetStatusText(refusal->isEmpty() ? QStringLiteral("System Clock Set")
                                            : QStringLiteral("System Clock Not Set: ") + *refusal);
}

void QuoteTimePage::stopRun() {
    exchange_.close();
    if (quoteRunning() || timeRunning()) setFace(false, false);
}

const PageEntry& QuoteTimePage::entry() const {
    static const PageEntry e{8, QStringLiteral("Time And Quote"), QStringLiteral("QOD"),
                             QStringLiteral("Quote of the Day / Time Query"), false, 8};
    return e;
}

void QuoteTimePage::loadSettings(SettingsStore& store) {
    LoadComboList(ui.QODServer, store, QStringLiteral("QOD"), QString());
    LoadComboList(ui.TimeServer, store, QStringLiteral("Time"), QString());
    if (ui.TimeServer->count() == 0) AppendEntries(ui.TimeServer, BuiltInTimeServers());
}

void QuoteTimePage::saveSettings(SettingsStore& store) {
    SaveComboList(ui.QODServer, store, QStringLiteral("QOD"));
    SaveComboList(ui.TimeServer, store, QStringLiteral("Time"));
}

std::vector<RememberedList> QuoteTimePage::rememberedLists() const {
    return {{3, ui.QODServer}, {4, ui.TimeServer}};
}

bool QuoteTimePage::reportsFor(const QString& key) const {
    return key == QLatin1String("QOD") || key == QLatin1String("Time");
}

// Both queries in one layout: the servers asked, the quote, and the time returned.
PageReport QuoteTimePage::report() const {
    const QString crlf = QStringLiteral("\r\n");
    // The servers named are those that gave what the page shows, whatever the boxes hold now.
    const QString quoteServer =
        askedQuoteServer_.isNull() ? ui.QODServer->currentText() : askedQuoteServer_;
    const QString timeServer =
        askedTimeServer_.isNull() ? ui.TimeServer->currentText() : askedTimeServer_;
    const QString body = QStringLiteral("QoD Server Queried: ") + quoteServer + crlf + crlf +
                         QStringLiteral("Quote: ") + crlf +
                         quote_->reportText() + crlf + crlf + crlf +
                         QStringLiteral("Time Server Queried: ") + timeServer + crlf + crlf +
                         QStringLiteral("Time Returned (UTC): ") + ui.TimeText->text() + crlf +
                         crlf;
    return {QStringLiteral("qodtime.txt"),
            QStringLiteral("Output From the Quote of the Day (QOD) & Time Utilities..."),
            {},
            body,
            {QStringLiteral("QoD Server Queried: ") + ui.QODServer->currentText(),
             QStringLiteral("Time Server Queried: ") + ui.TimeServer->currentText()}};
}

}  // namespace uvv
