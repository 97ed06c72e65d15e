#pragma once

#include <QDialog>
#include <QHostAddress>
#include <QUdpSocket>

#include "ui_NetBiosForm.h"

namespace uvv {

class Shell;

// The NetBIOS dialog: asks one machine for its name table with a node status request and shows
// the decoded table and the machine's MAC address. Only a reply from the machine asked, from the
// name service port and with the request's identifier is shown; anything else is dropped.
class NetBiosForm : public QDialog {
    Q_OBJECT

public:
    // Loads the dialog: the host box gets the local host name and the query runs once.
    explicit NetBiosForm(Shell& shell, QWidget* parent = nullptr);

    const Ui::NetBiosForm& form() const { return ui; }
    // The datagram socket the requests go out by and the replies come in on.
    const QUdpSocket& NBWinsock() const { return socket_; }

    // Sends a node status request to the host in NetBiosHost.
    void QueryHostButton_Click();

private:
    void NBWinsock_DataArrival();
    void showSocketErrors();
    void showReply(const QByteArray& datagram);

    Ui::NetBiosForm ui;
    Shell& shell_;
    QUdpSocket socket_;
    // The address of the latest request; replies from anywhere else are dropped.
    QHostAddress queried_;
    // The latest request's socket error was shown; one refusal is told once.
    bool errorShown_ = false;
    bool resolving_ = false;
    bool reading_ = false;
    // Socket events that came while a reply was being read.
    bool missed_ = false;
};

// Opens the NetBIOS dialog modally over `parent` for the local machine.
void OpenNetBiosForm(Shell& shell, QWidget* parent);

}  // namespace uvv
