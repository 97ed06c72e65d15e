#include "tcpquery/ui/FingerPage.h"

#include "net/core/CommonWinsock.h"
#include "net/core/DNSFunctions.h"
#include "shell/core/Shell.h"
#include "shell/core/Waits.h"
#include "shell/ui/PageSettings.h"
#include "tcpquery/ui/QueryFaces.h"
#include "shell/ui/ResultTable.h"

namespace uvv {

FingerPage::FingerPage(Shell& shell, QWidget* frame, QObject* parent)
    : QObject(parent), shell_(shell) {
    ui.setupUi(frame);
    connect(ui.FingerButton, &QPushButton::clicked, this, &FingerPage::FingerButton_Click);
}

void FingerPage::FingerButton_Click() {
    if (shell_.busy()) return;
    shell_.BeginActivity();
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
        ui.FingerText->repaint();
        const QString reply = FingerUser(query.user, query.host);
        AppendReplyText(ui.FingerText, reply + crlf + QStringLiteral("Finger Operation Complete"));
    }
    ui.FingerButton->setEnabled(true);
    shell_.EndActivity();
}

QString FingerPage::FingerUser(const QString& user, const QString& host) {
    SocketsStartup();
    const QString ip = GetIPFromHostName(shell_, host);
    const std::uint32_t address = ip.isEmpty() ? kInvalidAddress : GetHostAddress(shell_, ip);
    QString result;
    if (address == kInvalidAddress) {
        result = QStringLiteral("Unknown Host: ") + host;
    } else {
        const std::uint16_t port = FingerPort();
        const FingerLimits limits = limits_;
        shell_.ActivityTick();
        // Connect, send and receive block, so they run off the UI thread.
        result = runBlocking([=] { return FingerExchange(address, port, user, limits); });
        shell_.ActivityTick();
    }
    SocketsCleanup(shell_);
    return result;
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
