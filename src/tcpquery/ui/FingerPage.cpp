#include "tcpquery/ui/FingerPage.h"

#include "net/core/CommonWinsock.h"
#include "net/core/DNSFunctions.h"
#include "shell/core/Shell.h"
#include "shell/ui/PageSettings.h"
#include "tcpquery/ui/QueryFaces.h"
#include "shell/ui/ResultTable.h"
#include "tcpquery/core/QueryTexts.h"

namespace uvv {

FingerPage::FingerPage(Shell& shell, QWidget* frame, QObject* parent)
    : QObject(parent), shell_(shell) {
    ui.setupUi(frame);
    UseFixedPitchFont(ui.FingerText);
    ui.FingerStop->setEnabled(false);
    connect(ui.FingerButton, &QPushButton::clicked, this,
            [this] { shell_.launch(FingerButton_Click()); });
    connect(ui.FingerStop, &QPushButton::clicked, this, &FingerPage::FingerStop_Click);
}

void FingerPage::FingerStop_Click() {
    if (ui.FingerStop->isEnabled()) shell_.RequestStop();
}

QCoro::Task<> FingerPage::FingerButton_Click() {
    if (shell_.busy()) co_return;
    shell_.BeginActivity();
    shell_.state().StopRequested = false;
    const QString crlf = QStringLiteral("\r\n");
    ui.FingerButton->setEnabled(false);
    ui.FingerText->clear();
    const FingerQueryParts query = SplitFingerQuery(ui.FingerQuery->text());
    if (!query.valid) {
        reportText_ = QStringLiteral("Invalid EMail Address Format") + crlf +
                      QStringLiteral("Use Format: someone@host.example.org") + crlf;
        ui.FingerText->setPlainText(reportText_);
    } else {
        // An empty user asks the host who is there.
        reportText_ = (query.user.isEmpty()
                           ? QStringLiteral("Looking Up The User List On ") + query.host
                           : QStringLiteral("Looking Up ") + query.user + QStringLiteral(" On ") +
                                 query.host) +
                      crlf + crlf;
        ui.FingerText->setPlainText(ShownReplyText(reportText_));
        ui.FingerStop->setEnabled(true);
        const FingerOutcome reply = co_await FingerUser(query.user, query.host);
        ui.FingerStop->setEnabled(false);
        const QString rest = reply.text + crlf +
                             (reply.stopped ? QStringLiteral("Finger Operation Stopped")
                                            : QStringLiteral("Finger Operation Complete"));
        reportText_ += rest;
        AppendReplyText(ui.FingerText, ShownReplyText(rest));
    }
    shownAtEnd_ = ui.FingerText->toPlainText();
    ui.FingerButton->setEnabled(true);
    co_await shell_.EndActivity();
}

QCoro::Task<FingerOutcome> FingerPage::FingerUser(QString user, QString host) {
    SocketsStartup();
    // Every address of the host, in the resolver's order; all ones is never one.
    QList<QHostAddress> addresses = co_await LookUpAddresses(shell_, host);
    addresses.removeAll(QHostAddress(QHostAddress::Broadcast));
    FingerOutcome result;
    if (shell_.stopSignal().stopRequested()) {
        result.stopped = true;
    } else if (addresses.isEmpty()) {
        result.text = QStringLiteral("Unknown Host: ") + host;
    } else {
        const std::uint16_t port = FingerPort();
        co_await shell_.ActivityTick();
        result = co_await FingerExchange(addresses, port, user, limits_, &shell_.stopSignal());
        co_await shell_.ActivityTick();
    }
    SocketsCleanup(shell_);
    co_return result;
}

const PageEntry& FingerPage::entry() const {
    static const PageEntry e{6, QStringLiteral("Finger"), QStringLiteral("Finger"),
                             QStringLiteral("Finger Utility"), false, 6};
    return e;
}

void FingerPage::loadSettings(SettingsStore& store) {
    loadText(ui.FingerQuery, store, QStringLiteral("FingerQuery"), QString());
}

void FingerPage::saveSettings(SettingsStore& store) {
    saveText(ui.FingerQuery, store, QStringLiteral("FingerQuery"));
}

PageReport FingerPage::report() const {
    return {QStringLiteral("finger.txt"), QStringLiteral("Output From the Finger Utility..."),
            {QStringLiteral("Finger Query: ") + ui.FingerQuery->text().trimmed()},
            // The text as received while the box shows what the query made it show.
            ui.FingerText->toPlainText() == shownAtEnd_ ? reportText_ : ShownText(ui.FingerText)};
}

}  // namespace uvv
