#include "netbios/ui/NetBiosForm.h"

#include "net/core/DNSFunctions.h"
#include "net/errors/SocketErrors.h"
#include "netbios/core/NetBiosModule.h"
#include "platform/Addresses.h"
#include "platform/DatagramErrors.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"
#include "platform/SystemFacts.h"
#include "shell/core/AppInfo.h"
#include "shell/core/Shell.h"
#include "shell/core/VisibleText.h"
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

// Datagrams read per socket event at most, so that a flood leaves the window answering.
constexpr int kReadsPerEvent = 16;

// How long a host may take to answer a node status request.
constexpr std::chrono::milliseconds kReplyTimeout{3000};

}  // namespace

NetBiosForm::NetBiosForm(Shell& shell, QWidget* parent, quint16 port)
    : QDialog(parent), shell_(shell), port_(port) {
    ui.setupUi(this);
    ScaleDesignGeometry(this);  // the design geometry grows with the window font
    socket_.setObjectName(QStringLiteral("NBWinsock"));
    // The name table lines up only in a fixed-pitch font.
    ui.NetBiosText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connect(ui.QueryHostButton, &QPushButton::clicked, this,
            [this] { operations_.launch(QueryHostButton_Click()); });
    connect(ui.ClearText, &QPushButton::clicked, ui.NetBiosText, &QPlainTextEdit::clear);
    connect(ui.OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(&socket_, &QUdpSocket::readyRead, this, &NetBiosForm::NBWinsock_DataArrival);
    // An IPv4 socket of its own, so that the kernel's ICMP errors (a host with no name service)
    // can be read back from it.
    if (socket_.bind(QHostAddress::AnyIPv4, 0)) EnableDatagramErrors(socket_.socketDescriptor());
    ui.NetBiosHost->setText(localHostName(shell_));
}

void NetBiosForm::done(int result) {
    // The query out ends with the dialog.
    stop_.close();
    QDialog::done(result);
}

QCoro::Task<> NetBiosForm::QueryHostButton_Click() {
    if (querying_ || stop_.closing()) co_return;
    querying_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{querying_};
    const QString host = ui.NetBiosHost->text().trimmed();
    QString address;
    NameResolver* resolver = shell_.platform().resolver;
    if (!host.isEmpty() && resolver != nullptr) {
        auto lookup = [resolver, host] { return resolver->addressesOf(host); };
        const std::optional<QList<QHostAddress>> found =
            co_await RunOffThread(std::move(lookup), &stop_, this);
        if (!found) co_return;  // the dialog closed
        // Node status is a question of IPv4's name service: only an IPv4 address can be asked.
        if (const std::optional<QHostAddress> v4 = FirstIpv4(*found)) {
            address = AddressText(*v4);
        } else if (!found->isEmpty()) {
            co_await shell_.tell(QStringLiteral("NetBIOS Node Status Works Over IPv4 Only: ") + host +
                                     QStringLiteral(" Has No IPv4 Address."),
                                 MessageIcon::Information, kNetBiosCaption);
            co_return;
        }
    }
    qint64 sent = -1;
    if (!address.isEmpty() && socket_.state() == QAbstractSocket::BoundState) {
        queried_ = QHostAddress(address);
        reply_.reset();
        refusal_.reset();
        sent = socket_.writeDatagram(NodeStatusRequest(), queried_, port_);
    }
    if (sent < 0) {
        co_await shell_.tell(
            QStringLiteral("An error occurred while attempting to transmit to the requested host.  "
                           "Please check the Host Name, IP Address, or NetBIOS Name for an input error."),
            MessageIcon::None, kNetBiosCaption);
        co_return;
    }
    // The text box says what the dialog waits for until the host answers or the time is up.
    const QString shownBefore = ui.NetBiosText->toPlainText();
    ui.NetBiosText->setPlainText(QStringLiteral("Waiting For A Reply From ") + address +
                                 QStringLiteral(" ..."));
    Wakeup wait(&stop_, EndsOn::Stop, this);
    wait.on(this, &NetBiosForm::answered);
    wait.setDeadline(kReplyTimeout);
    if (reply_ || refusal_) wait.wake(WaitEnd::Ready);
    const WaitEnd end = co_await wait;
    if (end == WaitEnd::Stopped) co_return;
    if (end == WaitEnd::TimedOut) {
        ui.NetBiosText->setPlainText(QStringLiteral("No Reply From ") + address);
        co_return;
    }
    if (refusal_) {
        ui.NetBiosText->setPlainText(shownBefore);
        const std::int32_t code = SocketErrorCode(*refusal_);
        QString text = GetSocketErrorText(code);
        if (text.isEmpty()) text = QString::fromLocal8Bit(std::strerror(*refusal_));
        co_await shell_.tell(
            QStringLiteral("Winsock ERROR: (") + QString::number(code) + QStringLiteral(") - ") + text,
            MessageIcon::None, kNetBiosCaption);
        co_return;
    }
    co_await showReply(*reply_, shownBefore);
}

void NetBiosForm::NBWinsock_DataArrival() {
    takeSocketErrors();
    bool read = false;
    // A bounded number per event: what is left comes with the next event, after the window has
    // had its turn.
    for (int n = 0; n < kReadsPerEvent && socket_.hasPendingDatagrams(); ++n) {
        const QNetworkDatagram datagram = socket_.receiveDatagram();
        read = true;
        if (!datagram.isValid()) break;
        if (!querying_ || reply_ || refusal_) continue;  // not asked for, or already answered
        const QByteArray bytes = datagram.data();
        if (!IsNodeStatusReply(queried_, datagram.senderAddress(),
                               static_cast<quint16>(datagram.senderPort()), bytes, port_))
            continue;
        reply_ = bytes;
        emit answered();
    }
    // The event was an error, not a datagram: only a read re-arms the socket's notifications.
    if (!read) (void)socket_.receiveDatagram(0);
}

void NetBiosForm::takeSocketErrors() {
    for (const DatagramError& error : TakeDatagramErrors(socket_.socketDescriptor())) {
        const bool ours = error.port == port_ &&
                          QHostAddress(IPBytesToText(error.destination)) == queried_;
        if (!ours || !querying_ || reply_ || refusal_) continue;
        refusal_ = error.systemError;
        emit answered();
    }
}

QCoro::Task<> NetBiosForm::showReply(QByteArray datagram, QString shownBefore) {
    const std::optional<QString> text = NameTableText(datagram);
    if (!text) {
        ui.NetBiosText->setPlainText(shownBefore);
        co_await shell_.tell(QStringLiteral("Host Could Not Provide Requested Information"),
                             MessageIcon::Information, kAppTitle);
        co_return;
    }
    QString shown = *text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A name's DEL and C1 bytes show as what they are, not as raw controls.
    ui.NetBiosText->setPlainText(ShowControls(shown, u"\n"));
}

QCoro::Task<> OpenNetBiosForm(Shell& shell, QWidget* parent) {
    if (shell.busy()) co_return;
    shell.BeginActivity();
    shell.state().StopRequested = false;
    {
        // The local host is filled in but asked only on a click: a machine whose own name does
        // not resolve opens the dialog without a message.
        NetBiosForm dialog(shell, parent);
        co_await shell.runModal(dialog);
        dialog.done(dialog.result());
        co_await dialog.operations().settled();
    }
    co_await shell.EndActivity();
}

}  // namespace uvv
