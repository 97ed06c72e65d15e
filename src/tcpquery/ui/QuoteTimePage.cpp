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
#include "shell/core/Waits.h"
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
    connect(ui.GetQOD, &QPushButton::clicked, this, &QuoteTimePage::GetQOD_Click);
    connect(ui.GetTime, &QPushButton::clicked, this, &QuoteTimePage::GetTime_Click);
    connect(ui.UpdateTime, &QPushButton::clicked, this, &QuoteTimePage::UpdateTime_Click);
    connect(&exchange_, &QueryExchange::connected, this, &QuoteTimePage::onConnected);
    connect(&exchange_, &QueryExchange::dataArrived, this, &QuoteTimePage::onData);
    connect(&exchange_, &QueryExchange::sent, this, [this] { shell_.ActivityTick(); });
    connect(&exchange_, &QueryExchange::closed, this, &QuoteTimePage::onClosed);
    connect(&exchange_, &QueryExchange::failed, this, &QuoteTimePage::onFailed);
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

void QuoteTimePage::GetQOD_Click() { startOrCancel(Query::Quote); }
void QuoteTimePage::GetTime_Click() { startOrCancel(Query::Time); }

void QuoteTimePage::startOrCancel(Query query) {
    const bool time = query == Query::Time;
    QComboBox* serverBox = time ? ui.TimeServer : ui.QODServer;
    if (IsHostMissing(shell_, serverBox->currentText())) return;
    if (time ? timeRunning() : quoteRunning()) {
        exchange_.close();
        ++run_;
        if (time)
            setTimeFace(false, false);
        else
            setQuoteFace(false, false);
        shell_.SetStatusText(time ? QStringLiteral("Time Query Cancelled")
                                  : QStringLiteral("QOD Query Cancelled"));
        shell_.EndActivity();
        return;
    }
    if (shell_.busy()) return;  // the other query, or another tool, is running
    exchange_.close();
    shell_.BeginActivity();
    const quint64 run = ++run_;
    query_ = query;
    // Time server entries are a place name in brackets, a blank and the host.
    const QString host = time ? TimeServerHost(serverBox->currentText()) : serverBox->currentText();
    shell_.ActivityTick();
    if (run != run_) return;
    if (time)
        setTimeFace(true, false);
    else
        setQuoteFace(true, false);
    shell_.state().CurrentTool = time ? QStringLiteral("Time") : QStringLiteral("QOD");
    AddToComboList(serverBox);
    if (time) {
        shell_.SetStatusText(QStringLiteral("Querying Time Server..."));
        TimeReply.clear();
        ui.TimeText->clear();
        decodedTime_.reset();
        decodedText_.clear();
    } else {
        shell_.SetStatusText(QStringLiteral("Querying QOD Server..."));
        quote_->start();
    }
    const QString address = host.isEmpty() ? QString() : GetIPFromHostName(shell_, host);
    if (run != run_) return;
    if (address.isEmpty()) {
        onFailed(GetSocketErrorText(11001));
        return;
    }
    exchange_.start(QHostAddress(address), time ? 37 : 17);
}

void QuoteTimePage::onConnected() {
    shell_.ActivityTick();
    if (query_ == Query::Time) connectedAt_.start();
}

void QuoteTimePage::onData(const QByteArray& piece) {
    if (query_ == Query::Time)
        TimeReply += piece;
    else
        quote_->append(piece);
}

void QuoteTimePage::onClosed() {
    shell_.ActivityTick();
    ++run_;
    if (query_ == Query::Time) {
        TimeDelay = connectedAt_.isValid() ? float(connectedAt_.elapsed() / 1000.0 / 2.0) : 0.0f;
        const QString text = DecodeTimeReply(TimeReply);
        ui.TimeText->setText(text);
        setTimeFace(false, true);
        shell_.SetStatusText(QStringLiteral("Time Query Complete"));
    } else {
        quote_->finish();
        setQuoteFace(false, true);
    }
    PauseSeconds(0.5);
    shell_.EndActivity();
    shell_.SetStatusText(exchange_.wasCut() ? ReplyCutText() : QStringLiteral("Complete"));
}

void QuoteTimePage::onFailed(const QString& text) {
    ++run_;
    if (query_ == Query::Time)
        setTimeFace(false, false);
    else
        setQuoteFace(false, false);
    shell_.EndActivity();
    shell_.SetStatusText(text);
}

QString QuoteTimePage::DecodeTimeReply(const QByteArray& reply) {
    const std::optional<QDateTime> utc =
        DecodeTimeValue(reply, TimeDelay, QDateTime::currentDateTimeUtc());
    if (!utc) {
        shell_.platform().prompts->message(QStringLiteral("NTP Server returned an invalid response."),
                                           MessageIcon::Critical,
                                           QStringLiteral("Invalid Response "));
        return QString();
    }
    decodedTime_ = utc;
    decodedText_ = TimeValueText(*utc);
    return decodedText_;
}

void QuoteTimePage::UpdateTime_Click() {
    if (ui.TimeText->text().trimmed().isEmpty()) return;
    if (shell_.busy()) return;
    if (!shell_.platform().prompts->askYesNo(
            QStringLiteral("Set Your System Clock Using The Returned Time (Adjusted For Locale Setting)?"),
            MessageIcon::Question, kAppTitle))
        return;
    SetClockFromText();
}

void QuoteTimePage::SetClockFromText() {
    const QString text = ui.TimeText->text().trimmed();
    // The decoded instant while its text stands unchanged, else the text read back.
    const std::optional<QDateTime> utc =
        (decodedTime_ && text == decodedText_) ? decodedTime_ : ReadTimeValueText(text);
    if (!utc) {
        shell_.SetStatusText(QStringLiteral("System Clock Not Set: \"%1\" Is Not A Date And Time").arg(text));
        return;
    }
    ClockSetter* clock = shell_.platform().clock;
    if (clock == nullptr) {
        shell_.SetStatusText(QStringLiteral("System Clock Not Set: No Clock Service"));
        return;
    }
    // The desktop may ask for a password first, so the call waits off the UI thread.
    shell_.BeginActivity();
    const QDateTime when = *utc;
    const QString refusal = runBlocking([clock, when] { return clock->setSystemTimeUtc(when); });
    shell_.EndActivity();
    shell_.SetStatusText(refusal.isEmpty() ? QStringLiteral("System Clock Set")
                                           : QStringLiteral("System Clock Not Set: ") + refusal);
}

void QuoteTimePage::stopRun() {
    exchange_.close();
    ++run_;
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
    const QString body = QStringLiteral("QoD Server Queried: ") + ui.QODServer->currentText() +
                         crlf + crlf + QStringLiteral("Quote: ") + crlf + ShownText(ui.QODText) +
                         crlf + crlf + crlf + QStringLiteral("Time Server Queried: ") +
                         ui.TimeServer->currentText() + crlf + crlf +
                         QStringLiteral("Time Returned (UTC): ") + ui.TimeText->text() + crlf +
                         crlf;
    return {QStringLiteral("qodtime.txt"),
            QStringLiteral("Output From the Quote of the Day (QOD) & Time Utilities..."),
            {},
            body};
}

}  // namespace uvv
