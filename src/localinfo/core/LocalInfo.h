#pragma once

#include "localinfo/core/LocalInfoTexts.h"
#include "platform/SystemFacts.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>

namespace uvv {

class Shell;

// Flags of the connection description, as the connection state reports them.
enum ConnectionFlag : unsigned {
    kConnectionModem = 0x01,
    kConnectionLan = 0x02,
    kConnectionProxy = 0x04,
    kConnectionModemBusy = 0x08,
    kConnectionOffline = 0x20,
    kConnectionConfigured = 0x40,
};

// Whether the machine reaches beyond its own links, and how.
struct ConnectionState {
    bool connected = false;
    unsigned flags = 0;
};

// The connection state from the default route and the interface it leaves by: connected when
// there is a default route; configured then, a LAN or a modem by the kind of link, offline when
// the link does not run, a proxy when one is configured.
ConnectionState GetConnectionState(SystemFacts& facts);

// The connection description of a state, in the order of its flags.
QString ConnectionTypeText(const ConnectionState& state);

// Appends one row through `addRow`.
using LocalInfoRowSink = std::function<void(const QString& item, const QString& value)>;

// The rows of the machine's interfaces (loopback left out), in interface index order, numbered
// from 0: "NIC #i Interface" (its name), "NIC #i Link State", "NIC #i Link Speed", "NIC #i MAC
// Address" where it has a hardware address, one "NIC #i IP Address" row per IPv4 address and one
// "NIC #i IPv6 Address" row per IPv6 address. With no such interface, one "NIC #0 IP Address"
// row with the empty value. When the interfaces cannot be listed, tells the user "Windows Sockets
// error  <code>" and gives that row.
QCoro::Task<> AppendInterfaceRows(Shell& shell, const LocalInfoRowSink& addRow);

// Appends the report's rows in order through `addRow`, each after its status line; ends with
// "Localhost Information Loaded" on the status line. Three sections: the network (host names,
// interfaces, default gateways, connection, DNS servers and search domains, user and
// workstation), the operating system (name, kernel, up time, time synchronisation, time zone)
// and the hardware. Every step runs whatever the others gave. The look-ups, the time and date
// service and the boxes on the way are waited for with the window answering.
QCoro::Task<> AppendLocalInfoRows(Shell& shell, LocalInfoRowSink addRow);

}  // namespace uvv
