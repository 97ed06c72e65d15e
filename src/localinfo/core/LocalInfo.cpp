#include "localinfo/core/LocalInfo.h"

#include "net/core/CommonWinsock.h"
#include "net/core/DNSFunctions.h"
#include "net/core/DnsServerDiscovery.h"
#include "net/errors/SocketErrors.h"
#include "netbios/core/MACAddress.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"
#include "platform/SystemFacts.h"
#include "shell/core/AppInfo.h"
#include "shell/core/Shell.h"

#include <QRegularExpression>

namespace uvv {
namespace {

// Stands in when the shell has no system facts: every fact unknown.
class NoFacts : public SystemFacts {
public:
    QString hostName() override { return {}; }
    QString computerName() override { return {}; }
    QString userName() override { return {}; }
    QString osName() override { return {}; }
    QString osBuildId() override { return {}; }
    QString kernelRelease() override { return {}; }
    MemoryFacts memory() override { return {}; }
    std::optional<std::uint64_t> uptimeMilliseconds() override { return std::nullopt; }
    std::optional<QString> processorName() override { return std::nullopt; }
    int processorCount() override { return 0; }
    InterfaceList networkInterfaces() override { return {}; }
    QString defaultRouteInterface() override { return {}; }
    bool proxyConfigured() override { return false; }
    QString resolverConfigText() override { return {}; }
    QStringList dhcpNameServers() override { return {}; }
};

SystemFacts& factsOf(Shell& shell) {
    static NoFacts none;
    SystemFacts* facts = shell.platform().facts;
    return facts != nullptr ? *facts : none;
}

QString optionalMemoryText(std::optional<std::uint64_t> bytes) {
    return bytes ? MemoryText(*bytes) : QString();
}

std::optional<std::uint64_t> sum(std::optional<std::uint64_t> a, std::optional<std::uint64_t> b) {
    if (!a || !b) return std::nullopt;
    return *a + *b;
}

}  // namespace

ConnectionState GetConnectionState(SystemFacts& facts) {
    ConnectionState state;
    const QString route = facts.defaultRouteInterface();
    if (route.isEmpty()) return state;
    state.connected = true;
    state.flags |= kConnectionConfigured;
    const InterfaceList list = facts.networkInterfaces();
    for (const NetworkInterface& link : list.interfaces) {
        if (link.name != route) continue;
        state.flags |= link.kind == LinkKind::PointToPoint ? kConnectionModem : kConnectionLan;
        if (!link.running) state.flags |= kConnectionOffline;
    }
    if (facts.proxyConfigured()) state.flags |= kConnectionProxy;
    return state;
}

QString ConnectionTypeText(const ConnectionState& state) {
    if (!state.connected) return QStringLiteral("Not connected to the internet now.");
    QString text;
    if (state.flags & kConnectionConfigured)
        text += QStringLiteral("You have a network connection configured.\r\n");
    if (state.flags & kConnectionLan) text += QStringLiteral("The local system connects to the Internet via a LAN");
    text += (state.flags & kConnectionProxy) ? QStringLiteral(", and uses a proxy server. ") : QStringLiteral(".");
    if (state.flags & kConnectionModem)
        text += QStringLiteral("The local system uses a modem to connect to the Internet. ");
    if (state.flags & kConnectionOffline) text += QStringLiteral("The connection is currently offline. ");
    if (state.flags & kConnectionModemBusy)
        text += QStringLiteral("The local system's modem is busy with a non-Internet connection. ");
    return text;
}

QCoro::Task<QStringList> LocalAddressList(Shell& shell) {
    SocketsStartup();
    const InterfaceList list = factsOf(shell).networkInterfaces();
    if (list.error != 0) {
        std::int32_t code = SocketErrorCode(list.error);
        if (code == 0) code = list.error;
        co_await shell.tell(QStringLiteral("Windows Sockets error  ") + QString::number(code),
                            MessageIcon::None, kAppTitle);
        SocketsCleanup(shell);
        co_return QStringList{QString()};
    }
    QStringList addresses;
    for (const NetworkInterface& link : list.interfaces) {
        if (link.loopback) continue;
        for (const Ipv4Bytes& address : link.ipv4) addresses << IPBytesToText(address);
    }
    SocketsCleanup(shell);
    if (addresses.isEmpty()) addresses << QString();
    co_return addresses;
}

QString UpTimeText(std::uint64_t milliseconds) {
    const std::uint64_t days = milliseconds / 86400000u;
    std::uint64_t rest = milliseconds % 86400000u;
    const std::uint64_t hours = rest / 3600000u;
    rest %= 3600000u;
    const std::uint64_t minutes = rest / 60000u;
    rest %= 60000u;
    const std::uint64_t seconds = rest / 1000u;
    return QStringLiteral("%1 Days, %2 Hours, %3 Minutes, %4 Seconds")
        .arg(days)
        .arg(hours)
        .arg(minutes)
        .arg(seconds);
}

QString MemoryText(std::uint64_t bytes, const QLocale& locale) {
    const std::uint64_t kilobytes = bytes / 1024u;
    if (kilobytes == 0) return QStringLiteral("K");
    QLocale grouped = locale;
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(static_cast<qulonglong>(kilobytes)) + QLatin1Char('K');
}

QString KernelVersionText(const QString& release) {
    static const QRegularExpression version(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = version.match(release);
    if (!match.hasMatch()) return {};
    QStringList parts;
    for (int i = 1; i <= 3; ++i) {
        const QString part = match.captured(i);
        // Leading zeros and absurd lengths read as numbers, not as texts.
        bool ok = false;
        const qulonglong value = part.toULongLong(&ok);
        parts << (ok ? QString::number(value) : QStringLiteral("0"));
    }
    return parts.join(QLatin1Char('.'));
}

QCoro::Task<> AppendLocalInfoRows(Shell& shell, LocalInfoRowSink addRow) {
    SystemFacts& facts = factsOf(shell);
    const QString blank = QStringLiteral(" ");
    auto status = [&shell](const QString& text) { shell.SetStatusText(text); };

    addRow(QStringLiteral("--- Network Information"), blank);
    status(QStringLiteral("Retrieving Local Hostname"));
    const QString hostName = facts.hostName();
    addRow(QStringLiteral("Local Hostname"), hostName);

    status(QStringLiteral("Retrieving Resolved Hostname"));
    // The local address as the socket layer reports it: the first address of this host's name.
    QString localAddress;
    if (!hostName.isEmpty()) localAddress = co_await GetIPFromHostName(shell, hostName);
    const QString resolved = co_await GetHostNameFromIP(shell, localAddress);
    addRow(QStringLiteral("Resolved Hostname"), resolved);

    status(QStringLiteral("Retrieving Local IP Address"));
    const QStringList addresses = co_await LocalAddressList(shell);
    status(QStringLiteral("Retrieving MAC Address"));
    const QString macText = GetAdapterMacList(facts);
    const QStringList macs = macText.isEmpty() ? QStringList() : macText.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        const QString nic = QStringLiteral("NIC #") + QString::number(i);
        addRow(nic + QStringLiteral(" IP Address"), addresses[i]);
        if (i < macs.size()) addRow(nic + QStringLiteral(" MAC Address"), macs[i]);
    }

    status(QStringLiteral("Retrieving Connection Status"));
    addRow(QStringLiteral("Connection Status"),
           GetConnectionState(facts).connected ? QStringLiteral("Online") : QStringLiteral("Offline"));
    status(QStringLiteral("Retrieving Connection Type"));
    addRow(QStringLiteral("Connection Type"), ConnectionTypeText(GetConnectionState(facts)));

    const QStringList servers = GetConfiguredDnsServers(facts);
    co_await shell.EndActivity();
    for (qsizetype k = 1; k <= servers.size(); ++k) {
        const QString item = QStringLiteral("DNS Server #") + QString::number(k);
        status(QStringLiteral("Retrieving ") + item);
        addRow(item, servers[k - 1]);
    }

    status(QStringLiteral("Retrieving Network User Name"));
    addRow(QStringLiteral("Network User Name"), facts.userName());
    status(QStringLiteral("Retrieving Workstation ID"));
    const QString computer = facts.computerName();
    addRow(QStringLiteral("Workstation ID"), computer.isEmpty() ? QStringLiteral("?") : computer);
    // Linux has no primary domain controller of the machine's domain: both values stay empty.
    status(QStringLiteral("Retrieving PDC Server Name"));
    addRow(QStringLiteral("PDC Server Name"), QString());
    status(QStringLiteral("Retrieving PDC Server Time"));
    addRow(QStringLiteral("PDC Server Time"), QString());
    status(QStringLiteral("Retrieving Winsock Version"));
    addRow(QStringLiteral("Winsock Version"), QStringLiteral("1") + QStringLiteral(".") + QStringLiteral("1"));
    addRow(blank, blank);

    addRow(QStringLiteral("--- Windows Information"), blank);
    status(QStringLiteral("Retrieving Windows Version"));
    const QString osName = facts.osName();
    addRow(QStringLiteral("Windows Version"), osName.isEmpty() ? QStringLiteral("Unknown") : osName);
    status(QStringLiteral("Retrieving Windows Build Number"));
    addRow(QStringLiteral("Windows Build Number"), KernelVersionText(facts.kernelRelease()));
    status(QStringLiteral("Retrieving Windows Directory"));
    addRow(QStringLiteral("Windows Directory"), QStringLiteral("/"));
    status(QStringLiteral("Retrieving Windows Service Pack"));
    const QString buildId = facts.osBuildId();
    addRow(QStringLiteral("Windows Service Pack"), buildId.isEmpty() ? QStringLiteral("None Found") : buildId);
    status(QStringLiteral("Retrieving Windows Up Time"));
    const std::optional<std::uint64_t> upTime = facts.uptimeMilliseconds();
    addRow(QStringLiteral("Windows Up Time"), upTime ? UpTimeText(*upTime) : QString());
    addRow(blank, blank);

    addRow(QStringLiteral("--- System Information"), blank);
    status(QStringLiteral("Retrieving Processor Type"));
    const std::optional<QString> processor = facts.processorName();
    addRow(QStringLiteral("Processor Type"),
           !processor ? QString() : processor->isEmpty() ? QStringLiteral("Unknown") : *processor);
    status(QStringLiteral("Retrieving Number of Processors"));
    const int processors = facts.processorCount();
    addRow(QStringLiteral("Number of Processors"), processors > 0 ? QString::number(processors) : QString());
    const MemoryFacts memory = facts.memory();
    status(QStringLiteral("Retrieving Total Physical Memory"));
    addRow(QStringLiteral("Total Physical Memory"), optionalMemoryText(memory.total));
    status(QStringLiteral("Retrieving Free Physical Memory"));
    addRow(QStringLiteral("Free Physical Memory"), optionalMemoryText(memory.available));
    status(QStringLiteral("Retrieving Total Virtual Memory"));
    addRow(QStringLiteral("Total Virtual Memory"), optionalMemoryText(sum(memory.total, memory.swapTotal)));
    status(QStringLiteral("Retrieving Free Virtual Memory"));
    addRow(QStringLiteral("Free Virtual Memory"), optionalMemoryText(sum(memory.available, memory.swapFree)));
    status(QStringLiteral("Localhost Information Loaded"));
}

}  // namespace uvv
