#pragma once

#include "netbios/core/NetBiosModule.h"
#include "platform/DatagramErrors.h"
#include "shell/waits/Waits.h"

#include <QDialog>
#include <QHostAddress>
#include <QUdpSocket>

#include <optional>

#include <qcoro/qcorotask.h>

#include "ui_NetBiosForm.h"

namespace uvv {

class Shell;

// The NetBIOS dialog: asks one machine for its name table with a node status request and shows
// the decoded table and the machine's MAC address. Only a reply from the machine asked, from the
// name service port and with the request's identifier is shown, and only the first one; anything
// else is dropped.
class NetBiosForm : public QDialog {
    Q_OBJECT

public:
    // `port` is the name service port the requests go to (tests use one of their own).
    explicit NetBiosForm(Shell& shell, QWidget* parent = nullptr,
                         quint16 port = kNetBiosNamePort);

    const Ui::NetBiosForm& form() const { return ui; }
    // The datagram socket the requests go out by and the replies come in on.
    const QUdpSocket& NBWinsock() const { return socket_; }

    // Sends a node status request to the host in NetBiosHost and waits, with the window
    // answering, for its reply (shown) or the host's refusal (told); the text box says it is
    // waiting, and "No Reply From <address>" when 3 s pass without an answer. One query at a
    // time: a click while one is out does nothing.
    QCoro::Task<> QueryHostButton_Click();
    // The queries in flight; the dialog is destroyed only once they have ended.
    OperationSet& operations() { return operations_; }

    void done(int result) override;

signals:
    // The query out got its reply or its refusal.
    void answered();

private:
    void NBWinsock_DataArrival();
    void takeSocketErrors();
    // Shows the reply's name table; an undecodable reply is told and `shownBefore` shown again.
    QCoro::Task<> showReply(QByteArray datagram, QString shownBefore);

    Ui::NetBiosForm ui;
    Shell& shell_;
    quint16 port_;
    QUdpSocket socket_;
    // Closed with the dialog: every wait of its queries ends.
    StopSignal stop_;
    OperationSet operations_;
    // The address of the query out; replies from anywhere else are dropped.
    QHostAddress queried_;
    bool querying_ = false;
    // What the query out got: its first valid reply, or the system error of its refusal.
    std::optional<QByteArray> reply_;
    std::optional<int> refusal_;
};

// Opens the NetBIOS dialog modally over `parent` with the local machine's name filled in; it is
// asked only when the user clicks Query Host. The shell is busy while the dialog is open.
QCoro::Task<> OpenNetBiosForm(Shell& shell, QWidget* parent);

}  // namespace uvv
