#include "tcpquery/ui/FingerPage.h"

#include "net/core/CommonWinsock.h"
#include "net/core/DNSFunctions.h"
#include "shell/core/Shell.h"
#include "shell/ui/PageSettings.h"
#include "tcpquery/ui/QueryFaces.h"
#include "shell/ui/ResultTable.h"

namespace uvv {

FingerPage::FingerPage(Shell& shell, QWidget* frame, QObject* parent)
    : QObject(parent), shell_(shell) {
    ui.setupUi(frame);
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
        ui.FingerText->setPlainText(QStringLiteral("Invalid EMail Address Format") + crlf +
                                    QStringLiteral("Use Format: someone@host.example.org") + crlf);
    } else {
        ui.FingerText->setPlainText(QStringLiteral("Looking Up ") + query.user +
                                    QStringLiteral(" On ") + query.host + crlf + crlf);
        ui.FingerStop->setEnabled(true);
        const FingerOutcome reply = co_await FingerUser(query.user, query.host);
        ui.FingerStop->setEnabled(false);
        AppendReplyText(ui.FingerText,
                        reply.text + crlf +
                            (reply.stopped ? QStringLiteral("Finger Operation Stopped")
                                           : QStringLiteral("Finger Operation Complete")));
    }
    ui.FingerButton->setEnabled(true);
    co_await shell_.EndActivity();
}

QCoro::Task<FingerOutcome> FingerPage::FingerUser(QString user, QString host) {
    SocketsStartup();
    const QString ip = co_await GetIPFromHostName(shell_, host);
    std::optional<QHostAddress> address;
    if (!ip.isEmpty()) address = co_await GetHostAddress(shell_, ip);
    FingerOutcome result;
    if (shell_.stopSignal().stopRequested()) {
        result.stopped = true;
    } else if (!address) {
        result.text = QStringLiteral("Unknown Host: ") + host;
    } else {
        const std::uint16_t port = FingerPort();
        co_await shell_.ActivityTick();
        result = co_await FingerExchange(*address, port, user, limits_, &shell_.stopSignal());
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
            ShownText(ui.FingerText)};
}

}  // namespace uvv
