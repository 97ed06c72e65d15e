#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>

namespace uvv {

class Shell;
class SystemFacts;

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

// The machine's IPv4 interface addresses (loopback left out) as dotted texts, in interface index
// order; one empty text when there is none. When the interfaces cannot be listed, tells the user
// "Windows Sockets error  <code>" and gives one empty text.
QCoro::Task<QStringList> LocalAddressList(Shell& shell);

// "1 Days, 12 Hours, 0 Minutes, 0 Seconds" for a day and a half.
QString UpTimeText(std::uint64_t milliseconds);

// Bytes as kilobytes with the locale's digit grouping and "K" ("523,760K"); "K" alone below 1024.
QString MemoryText(std::uint64_t bytes, const QLocale& locale = QLocale());

// The kernel release's version as major.minor.patch ("6.1.0" for "6.1.0-18-amd64"); missing
// parts are 0; the empty text when the release does not start with a number.
QString KernelVersionText(const QString& release);

// Appends the report's rows in order through `addRow`, each after its status line; ends with
// "Localhost Information Loaded" on the status line. Every step runs whatever the others gave.
// The look-ups and boxes on the way are waited for with the window answering.
using LocalInfoRowSink = std::function<void(const QString& item, const QString& value)>;
QCoro::Task<> AppendLocalInfoRows(Shell& shell, LocalInfoRowSink addRow);

}  // namespace uvv
