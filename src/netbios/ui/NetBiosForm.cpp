#include "netbios/ui/NetBiosForm.h"

#include "net/core/DNSFunctions.h"
#include "net/errors/SocketErrors.h"
#include "netbios/core/NetBiosModule.h"
#include "platform/DatagramErrors.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"
#include "platform/SystemFacts.h"
#include "shell/core/AppInfo.h"
#include "shell/core/Shell.h"
#include "shell/ui/DesignScale.h"

#include <QFontDatabase>
#include <QNetworkDatagram>

#include <cstring>

namespace uvv {
namespace {

const QString kNetBiosCaption = QStringLiteral("viRIREZAD");

QString localHostName(Shell& shell) {
    SystemFacts* facts = shell.platform().facts;
    return facts != nullptr ? facts->hostName() : QString();
}

void tell(Shell& shell, const QString& text, MessageIcon icon, const QString& caption) {
    if (Prompts* prompts = shell.platform().prompts) prompts->message(text, icon, caption);
}

}  // namespace

NetBiosForm::NetBiosForm(Shell& shell, QWidget* parent) : QDialog(parent), shell_(shell) {
    ui.setupUi(this);
    ScaleDesignGeometry(this);  // the design geometry grows with the window font
    socket_.setObjectName(QStringLiteral("NBWinsock"));
    // The name table lines up only in a fixed-pitch font.
    ui.NetBiosText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connect(ui.QueryHostButton, &QPushButton::clicked, this, &NetBiosForm::QueryHostButton_Click);
    connect(ui.ClearText, &QPushButton::clicked, ui.NetBiosText, &QPlainTextEdit::clear);
    connect(ui.OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(&socket_, &QUdpSocket::readyRead, this, &NetBiosForm::NBWinsock_DataArrival);
    // An IPv4 socket of its own, so that the kernel's ICMP errors (a host with no name service)
    // can be read back from it.
    if (socket_.bind(QHostAddress::AnyIPv4, 0)) EnableDatagramErrors(socket_.socketDescriptor());

    ui.NetBiosHost->setText(localHostName(shell_));
    QueryHostButton_Click();
}

void NetBiosForm::QueryHostButton_Click() {
    if (resolving_) return;
    const QString host = ui.NetBiosHost->text().trimmed();
    QString address;
    if (!host.isEmpty()) {
        resolving_ = true;
        address = GetIPFromHostName(shell_, host);
        resolving_ = false;
    }
    qint64 sent = -1;
    if (!address.isEmpty() && socket_.state() == QAbstractSocket::BoundState) {
        queried_ = QHostAddress(address);
        errorShown_ = false;
        sent = socket_.writeDatagram(NodeStatusRequest(), queried_, kNetBiosNamePort);
    }
    if (sent < 0)
        tell(shell_,
             QStringLiteral("An error occurred while attempting to transmit to the requested host.  "
                            "Please check the Host Name, IP Address, or NetBIOS Name for an input error."),
             MessageIcon::None, kNetBiosCaption);
}

void NetBiosForm::NBWinsock_DataArrival() {
    // A message box below runs the event loop; what arrives meanwhile is read by the loop that
    // is already running, once the box is closed.
    if (reading_) {
        missed_ = true;
        return;
    }
    reading_ = true;
    do {
        missed_ = false;
        showSocketErrors();
        bool read = false;
        while (socket_.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket_.receiveDatagram();
            read = true;
            if (!datagram.isValid()) break;
            const QByteArray bytes = datagram.data();
            if (!IsNodeStatusReply(queried_, datagram.senderAddress(),
                                   static_cast<quint16>(datagram.senderPort()), bytes))
                continue;
            showReply(bytes);
        }
        // The event was an error, not a datagram: only a read re-arms the socket's notifications.
        if (!read) (void)socket_.receiveDatagram(0);
    } while (missed_);
    reading_ = false;
}

void NetBiosForm::showSocketErrors() {
    for (const DatagramError& error : TakeDatagramErrors(socket_.socketDescriptor())) {
        const bool ours = error.port == kNetBiosNamePort &&
                          QHostAddress(IPBytesToText(error.destination)) == queried_;
        if (!ours || errorShown_) continue;
        errorShown_ = true;
        const std::int32_t code = SocketErrorCode(error.systemError);
        QString text = GetSocketErrorText(code);
        if (text.isEmpty()) text = QString::fromLocal8Bit(std::strerror(error.systemError));
        tell(shell_,
             QStringLiteral("Winsock ERROR: (") + QString::number(code) + QStringLiteral(") - ") + text,
             MessageIcon::None, kNetBiosCaption);
    }
}

void NetBiosForm::showReply(const QByteArray& datagram) {
    const std::optional<QString> text = NameTableText(datagram);
    if (!text) {
        tell(shell_, QStringLiteral("Host Could Not Provide Requested Information"),
             MessageIcon::Information, kAppTitle);
        return;
    }
    QString shown = *text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ui.NetBiosText->setPlainText(shown);
}

void OpenNetBiosForm(Shell& shell, QWidget* parent) {
    NetBiosForm dialog(shell, parent);
    dialog.form().NetBiosHost->setText(localHostName(shell));
    shell.runModal(dialog);
}

}  // namespace uvv
