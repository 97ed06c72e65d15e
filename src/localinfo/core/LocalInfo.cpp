#include "localinfo/core/LocalInfo.h"

#include "net/core/CommonWinsock.h"
#include "net/core/DNSFunctions.h"
#include "net/core/DnsServerDiscovery.h"
#include "net/errors/SocketErrors.h"
#include "netbios/core/MACAddress.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"
#include "platform/ResolverConfig.h"
#include "platform/SystemFacts.h"
#include "shell/core/AppInfo.h"
#include "shell/core/Shell.h"
#include "shell/waits/Waits.h"

namespace uvv {
namespace {

// Stands in when the shell has no system facts: every fact unknown.
class NoFacts : public SystemFacts {
public:
    QString hostName() override { return {}; }
    QString computerName() override { return {}; }
    QString userName() override { return {}; }
    QString osName() override { return {}; }
    QString kernelRelease() override { return {}; }
    QString machine() override { return {}; }
    MemoryFacts memory() override { return {}; }
    std::optional<std::uint64_t> uptimeMilliseconds() override { return std::nullopt; }
    std::optional<QString> processorName() override { return std::nullopt; }
    int processorCount() override { return 0; }
    InterfaceList networkInterfaces() override { return {}; }
    QString defaultRouteInterface() override { return {}; }
    QList<DefaultGateway> defaultGateways() override { return {}; }
    std::optional<TimeSyncFacts> timeSynchronisation() override { return std::nullopt; }
    QString timeZone() override { return {}; }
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

QCoro::Task<> AppendInterfaceRows(Shell& shell, const LocalInfoRowSink& addRow) {
    SocketsStartup();
    const InterfaceList list = factsOf(shell).networkInterfaces();
    SocketsCleanup(shell);
    if (list.error != 0) {
        std::int32_t code = SocketErrorCode(list.error);
        if (code == 0) code = list.error;
        co_await shell.tell(QStringLiteral("Windows Sockets error  ") + QString::number(code),
                            MessageIcon::None, kAppTitle);
        addRow(QStringLiteral("NIC #0 IP Address"), QString());
        co_return;
    }
    int n = 0;
    for (const NetworkInterface& link : list.interfaces) {
        if (link.loopback) continue;
        const QString nic = QStringLiteral("NIC #") + QString::number(n++) + QLatin1Char(' ');
        addRow(nic + QStringLiteral("Interface"), link.name);
        addRow(nic + QStringLiteral("Link State"), LinkStateText(link));
        addRow(nic + QStringLiteral("Link Speed"), LinkSpeedText(link.speedMbps));
        if (!link.hardwareAddress.isEmpty())
            addRow(nic + QStringLiteral("MAC Address"), MacAddressText(link.hardwareAddress));
        for (const Ipv4Bytes& address : link.ipv4)
            addRow(nic + QStringLiteral("IP Address"), IPBytesToText(address));
        for (const QHostAddress& address : link.ipv6)
            addRow(nic + QStringLiteral("IPv6 Address"), Ipv6AddressText(address));
    }
    if (n == 0) addRow(QStringLiteral("NIC #0 IP Address"), QString());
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

    status(QStringLiteral("Retrieving Network Interfaces"));
    co_await AppendInterfaceRows(shell, addRow);

    status(QStringLiteral("Retrieving Default Gateway"));
    const QList<DefaultGateway> gateways = facts.defaultGateways();
    for (const DefaultGateway& gateway : gateways)
        addRow(QStringLiteral("Default Gateway"), GatewayText(gateway));
    if (gateways.isEmpty()) addRow(QStringLiteral("Default Gateway"), QStringLiteral("None"));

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
    status(QStringLiteral("Retrieving DNS Search Domains"));
    const QStringList domains = ResolverConfigSearchDomains(facts.resolverConfigText());
    addRow(QStringLiteral("DNS Search Domains"),
           domains.isEmpty() ? QStringLiteral("None") : domains.join(QLatin1Char(' ')));

    status(QStringLiteral("Retrieving Network User Name"));
    addRow(QStringLiteral("Network User Name"), facts.userName());
    status(QStringLiteral("Retrieving Workstation ID"));
    const QString computer = facts.computerName();
    addRow(QStringLiteral("Workstation ID"), computer.isEmpty() ? QStringLiteral("?") : computer);
    addRow(blank, blank);

    addRow(QStringLiteral("--- Operating System"), blank);
    status(QStringLiteral("Retrieving Operating System"));
    const QString osName = facts.osName();
    addRow(QStringLiteral("Operating System"), osName.isEmpty() ? QStringLiteral("Unknown") : osName);
    status(QStringLiteral("Retrieving Kernel"));
    addRow(QStringLiteral("Kernel"), KernelText(facts.kernelRelease(), facts.machine()));
    status(QStringLiteral("Retrieving Up Time"));
    const std::optional<std::uint64_t> upTime = facts.uptimeMilliseconds();
    addRow(QStringLiteral("Up Time"), upTime ? UpTimeText(*upTime) : QString());
    status(QStringLiteral("Retrieving Time Synchronisation"));
    // The time and date service is asked over the bus: off the UI thread, and given up on Stop.
    SystemFacts* factsForThread = &facts;
    auto askTimeService = [factsForThread] { return factsForThread->timeSynchronisation(); };
    const std::optional<std::optional<TimeSyncFacts>> sync =
        co_await RunOffThread(std::move(askTimeService), &shell.stopSignal());
    addRow(QStringLiteral("Time Synchronised"), TimeSyncText(sync.value_or(std::nullopt)));
    status(QStringLiteral("Retrieving Time Zone"));
    addRow(QStringLiteral("Time Zone"), TimeZoneText(facts.timeZone(), QDateTime::currentDateTime()));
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
