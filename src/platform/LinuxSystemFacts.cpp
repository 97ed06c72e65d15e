#include "platform/LinuxSystemFacts.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <vector>

namespace uvv {
namespace {

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Bounded: these are small configuration and lease files.
    return QString::fromUtf8(file.read(1 << 20));
}

// A "Key: value kB" line of /proc/meminfo in bytes, or nothing.
std::optional<std::uint64_t> memInfoBytes(const QStringList& lines, QLatin1String key) {
    for (const QString& line : lines) {
        if (!line.startsWith(key) || line.mid(key.size(), 1) != QLatin1String(":")) continue;
        const QStringList words = line.mid(key.size() + 1).simplified().split(QLatin1Char(' '));
        bool ok = false;
        const std::uint64_t value = words.value(0).toULongLong(&ok);
        if (!ok) return std::nullopt;
        const QString unit = words.value(1).toLower();
        if (unit == QLatin1String("kb")) return value * 1024;
        return value;
    }
    return std::nullopt;
}

// Route flags of the kernel's route tables (linux/route.h, which clashes with net/if.h).
constexpr uint kRouteUp = 0x0001;
constexpr uint kRouteGateway = 0x0002;
constexpr uint kRouteReject = 0x0200;

// How long the time and date service may take to answer (it may first have to be started).
constexpr int kTimeDateTimeoutMs = 3000;

// The first line of a small file of /sys, without its line end; empty when it cannot be read.
QString readSysValue(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readLine(256)).trimmed();
}

QStringList filesIn(const QString& folder, const QStringList& patterns) {
    QDir dir(folder);
    if (!dir.exists()) return {};
    const QStringList names = dir.entryList(patterns, QDir::Files | QDir::Readable, QDir::Name);
    QStringList paths;
    for (const QString& name : names) paths.append(dir.filePath(name));
    return paths;
}

}  // namespace

LinuxSystemFacts::LinuxSystemFacts(LinuxSystemFactsPaths paths) : paths_(std::move(paths)) {}

LinuxSystemFacts::LinuxSystemFacts(LinuxSystemFactsPaths paths, const QDBusConnection& bus,
                                   QString service)
    : paths_(std::move(paths)), bus_(bus), timeDateService_(std::move(service)) {}

QString LinuxSystemFacts::hostName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return QString::fromLocal8Bit(name);
}

QString LinuxSystemFacts::userName() {
    const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return QString::fromLocal8Bit(found->pw_name);
}

QString LinuxSystemFacts::computerName() {
    utsname names{};
    if (uname(&names) != 0) return {};
    return QString::fromLocal8Bit(names.nodename);
}

QString LinuxSystemFacts::osReleaseValue(QLatin1String key) {
    QString text = readText(paths_.osRelease);
    if (text.isEmpty()) text = readText(paths_.osReleaseFallback);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (!line.startsWith(key) || line.mid(key.size(), 1) != QLatin1String("=")) continue;
        QString value = line.mid(key.size() + 1).trimmed();
        // Values may be quoted with double or single quotes.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        value.replace(QLatin1String("\\\""), QLatin1String("\""));
        return value;
    }
    return {};
}

QString LinuxSystemFacts::osName() { return osReleaseValue(QLatin1String("PRETTY_NAME")); }

QString LinuxSystemFacts::kernelRelease() {
    utsname names{};
    if (uname(&names) != 0) return {};
    return QString::fromLocal8Bit(names.release);
}

QString LinuxSystemFacts::machine() {
    utsname names{};
    if (uname(&names) != 0) return {};
    return QString::fromLocal8Bit(names.machine);
}

MemoryFacts LinuxSystemFacts::memInfoFacts(const QString& memInfoText) {
    const QStringList lines = memInfoText.split(QLatin1Char('\n'));
    MemoryFacts facts;
    facts.total = memInfoBytes(lines, QLatin1String("MemTotal"));
    // Kernels before 3.14 have no estimate of the available memory; the free memory is the
    // nearest they give.
    facts.available = memInfoBytes(lines, QLatin1String("MemAvailable"));
    if (!facts.available) facts.available = memInfoBytes(lines, QLatin1String("MemFree"));
    facts.swapTotal = memInfoBytes(lines, QLatin1String("SwapTotal"));
    facts.swapFree = memInfoBytes(lines, QLatin1String("SwapFree"));
    return facts;
}

MemoryFacts LinuxSystemFacts::memory() { return memInfoFacts(readText(paths_.memInfo)); }

std::optional<std::uint64_t> LinuxSystemFacts::uptimeMilliseconds() {
    const QString first = readText(paths_.uptime).section(QLatin1Char(' '), 0, 0).trimmed();
    bool ok = false;
    const double seconds = first.toDouble(&ok);
    // 2^53 ms is far beyond any machine's life; the bound keeps the conversion defined.
    if (!ok || !(seconds >= 0) || seconds > 9.0e12) return std::nullopt;
    return static_cast<std::uint64_t>(seconds * 1000.0);
}

QString LinuxSystemFacts::cpuInfoModel(const QString& cpuInfoText) {
    // x86 and most others say "model name"; older ARM kernels "Processor", MIPS "cpu model",
    // PowerPC "cpu".
    static const char* const keys[] = {"model name", "Processor", "cpu model", "cpu"};
    const QStringList lines = cpuInfoText.split(QLatin1Char('\n'));
    for (const char* key : keys) {
        for (const QString& line : lines) {
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            if (colon < 0 || line.left(colon).trimmed() != QLatin1String(key)) continue;
            const QString value = line.mid(colon + 1).simplified();
            if (!value.isEmpty()) return value;
        }
    }
    return {};
}

std::optional<QString> LinuxSystemFacts::processorName() {
    QFile file(paths_.cpuInfo);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return cpuInfoModel(QString::fromUtf8(file.read(4 << 20)));
}

int LinuxSystemFacts::processorCount() {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 && count <= INT_MAX ? static_cast<int>(count) : 0;
}

InterfaceList LinuxSystemFacts::networkInterfaces() {
    InterfaceList list;
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0) {
        list.error = errno;
        return list;
    }
    auto entryOf = [&list](const char* name) -> NetworkInterface& {
        const QString text = QString::fromLocal8Bit(name);
        for (NetworkInterface& i : list.interfaces)
            if (i.name == text) return i;
        NetworkInterface& added = list.interfaces.emplace_back();
        added.name = text;
        added.index = if_nametoindex(name);
        return added;
    };
    for (const ifaddrs* a = all; a != nullptr; a = a->ifa_next) {
        if (a->ifa_name == nullptr) continue;
        NetworkInterface& entry = entryOf(a->ifa_name);
        entry.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
        entry.running = (a->ifa_flags & IFF_RUNNING) != 0;
        if (a->ifa_addr == nullptr) continue;
        if (a->ifa_addr->sa_family == AF_INET) {
            sockaddr_in in{};
            std::memcpy(&in, a->ifa_addr, sizeof in);
            Ipv4Bytes bytes{};
            std::memcpy(bytes.data(), &in.sin_addr, 4);
            entry.ipv4.append(bytes);
        } else if (a->ifa_addr->sa_family == AF_INET6) {
            sockaddr_in6 in6{};
            std::memcpy(&in6, a->ifa_addr, sizeof in6);
            QHostAddress address(reinterpret_cast<const quint8*>(&in6.sin6_addr));
            if (in6.sin6_scope_id != 0) address.setScopeId(entry.name);
            entry.ipv6.append(address);
        } else if (a->ifa_addr->sa_family == AF_PACKET) {
            sockaddr_ll link{};
            std::memcpy(&link, a->ifa_addr, sizeof link);
            entry.index = static_cast<unsigned>(link.sll_ifindex);
            const std::size_t length = std::min<std::size_t>(link.sll_halen, sizeof link.sll_addr);
            entry.hardwareAddress = QByteArray(reinterpret_cast<const char*>(link.sll_addr),
                                               static_cast<qsizetype>(length));
            switch (link.sll_hatype) {
            case ARPHRD_ETHER:
            case ARPHRD_IEEE80211: entry.kind = LinkKind::Ethernet; break;
            case ARPHRD_PPP: entry.kind = LinkKind::PointToPoint; break;
            default: entry.kind = LinkKind::Other; break;
            }
        }
    }
    freeifaddrs(all);
    for (NetworkInterface& link : list.interfaces) readLinkFacts(link);
    std::stable_sort(list.interfaces.begin(), list.interfaces.end(),
                     [](const NetworkInterface& a, const NetworkInterface& b) { return a.index < b.index; });
    return list;
}

QString LinuxSystemFacts::defaultRouteOf(const QString& routeText) {
    QString best;
    qulonglong bestMetric = 0;
    const QStringList lines = routeText.split(QLatin1Char('\n'));
    // The first line names the columns.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].simplified().split(QLatin1Char(' '));
        if (fields.size() < 8) continue;
        bool flagsOk = false, metricOk = false;
        const uint flags = fields[3].toUInt(&flagsOk, 16);
        const qulonglong metric = fields[6].toULongLong(&metricOk);
        if (fields[1] != QLatin1String("00000000") || fields[7] != QLatin1String("00000000") ||
            !flagsOk || !metricOk || (flags & kRouteUp) == 0)
            continue;
        if (best.isEmpty() || metric < bestMetric) {
            best = fields[0];
            bestMetric = metric;
        }
    }
    return best;
}

void LinuxSystemFacts::readLinkFacts(NetworkInterface& link) const {
    // Interface names never hold a separator; one that did must not lead out of the folder.
    if (link.name.isEmpty() || link.name.contains(QLatin1Char('/')) ||
        link.name.startsWith(QLatin1Char('.')))
        return;
    const QString folder = paths_.sysClassNet + QLatin1Char('/') + link.name + QLatin1Char('/');
    link.operState = readSysValue(folder + QStringLiteral("operstate"));
    bool ok = false;
    // Drivers without a speed, and links that are down, give -1 or refuse the read.
    const int speed = readSysValue(folder + QStringLiteral("speed")).toInt(&ok);
    if (ok && speed > 0) link.speedMbps = speed;
}

QString LinuxSystemFacts::defaultRouteInterface() { return defaultRouteOf(readText(paths_.routes)); }

QList<DefaultGateway> LinuxSystemFacts::defaultGatewaysOf(const QString& routeText,
                                                          const QString& ipv6RouteText) {
    struct Found {
        DefaultGateway gateway;
        qulonglong metric;
    };
    std::vector<Found> v4;
    std::vector<Found> v6;
    const QStringList lines = routeText.split(QLatin1Char('\n'));
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...; the first line names them.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].simplified().split(QLatin1Char(' '));
        if (f.size() < 8 || f[1] != QLatin1String("00000000") || f[7] != QLatin1String("00000000"))
            continue;
        bool gatewayOk = false, flagsOk = false, metricOk = false;
        // The gateway is the address's four bytes printed as one number of this machine's order.
        const quint32 raw = f[2].toUInt(&gatewayOk, 16);
        const uint flags = f[3].toUInt(&flagsOk, 16);
        const qulonglong metric = f[6].toULongLong(&metricOk);
        if (!gatewayOk || !flagsOk || !metricOk || (flags & kRouteUp) == 0 ||
            (flags & kRouteGateway) == 0 || (flags & kRouteReject) != 0 || raw == 0)
            continue;
        quint8 bytes[4];
        std::memcpy(bytes, &raw, 4);
        const quint32 hostOrder = (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) |
                                  (quint32(bytes[2]) << 8) | quint32(bytes[3]);
        v4.push_back({{QHostAddress(hostOrder), f[0]}, metric});
    }
    // dest dest_len src src_len next_hop metric refcnt use flags device, in hexadecimal.
    const QStringList lines6 = ipv6RouteText.split(QLatin1Char('\n'));
    for (const QString& line : lines6) {
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        if (f.size() < 10 || f[0] != QString(32, QLatin1Char('0')) || f[1] != QLatin1String("00") ||
            f[4].size() != 32 || f[9] == QLatin1String("lo"))
            continue;
        bool flagsOk = false, metricOk = false;
        const uint flags = f[8].toUInt(&flagsOk, 16);
        const qulonglong metric = f[5].toULongLong(&metricOk, 16);
        const QByteArray hop = QByteArray::fromHex(f[4].toLatin1());
        if (!flagsOk || !metricOk || hop.size() != 16 || hop == QByteArray(16, '\0') ||
            (flags & kRouteUp) == 0 || (flags & kRouteGateway) == 0 || (flags & kRouteReject) != 0)
            continue;
        QHostAddress address(reinterpret_cast<const quint8*>(hop.constData()));
        if (address.isLinkLocal()) address.setScopeId(f[9]);
        v6.push_back({{address, f[9]}, metric});
    }
    const auto byMetric = [](const Found& a, const Found& b) { return a.metric < b.metric; };
    std::stable_sort(v4.begin(), v4.end(), byMetric);
    std::stable_sort(v6.begin(), v6.end(), byMetric);
    QList<DefaultGateway> gateways;
    for (const Found& f : v4) gateways.append(f.gateway);
    for (const Found& f : v6) gateways.append(f.gateway);
    return gateways;
}

QList<DefaultGateway> LinuxSystemFacts::defaultGateways() {
    return defaultGatewaysOf(readText(paths_.routes), readText(paths_.ipv6Routes));
}

std::optional<TimeSyncFacts> LinuxSystemFacts::timeSynchronisation() {
    const QDBusConnection bus = bus_ ? *bus_ : QDBusConnection::systemBus();
    if (!bus.isConnected()) return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(
        timeDateService_, QStringLiteral("/org/freedesktop/timedate1"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    call << QStringLiteral("org.freedesktop.timedate1");
    const QDBusMessage reply = bus.call(call, QDBus::Block, kTimeDateTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QVariantMap properties = qdbus_cast<QVariantMap>(reply.arguments().constFirst());
    const QVariant synchronised = properties.value(QStringLiteral("NTPSynchronized"));
    if (synchronised.typeId() != QMetaType::Bool) return std::nullopt;
    TimeSyncFacts facts;
    facts.synchronised = synchronised.toBool();
    facts.ntpEnabled = properties.value(QStringLiteral("NTP")).toBool();
    facts.ntpAvailable = properties.value(QStringLiteral("CanNTP")).toBool();
    return facts;
}

QString LinuxSystemFacts::timeZone() { return QString::fromUtf8(QTimeZone::systemTimeZoneId()); }

bool LinuxSystemFacts::proxyConfigured() {
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
        if (!qEnvironmentVariable(name).trimmed().isEmpty()) return true;
    return false;
}

QString LinuxSystemFacts::resolverConfigText() { return readText(paths_.resolverConfig); }

QStringList LinuxSystemFacts::leaseNameServers(const QString& leaseText) {
    static const QRegularExpression dhclientOption(
        QStringLiteral("^\\s*option\\s+domain-name-servers\\s+([^;]*);"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression networkdLine(QStringLiteral("^DNS=(.*)$"),
                                                 QRegularExpression::MultilineOption);
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));

    QString servers;
    auto options = dhclientOption.globalMatch(leaseText);
    while (options.hasNext()) servers = options.next().captured(1);
    if (servers.isEmpty()) {
        const auto line = networkdLine.match(leaseText);
        if (line.hasMatch()) servers = line.captured(1);
    }
    return servers.split(separators, Qt::SkipEmptyParts);
}

QStringList LinuxSystemFacts::dhcpNameServers() {
    QStringList files = filesIn(paths_.networkManagerLeases, {QStringLiteral("*.lease")});
    files += filesIn(paths_.dhclientLeases, {QStringLiteral("dhclient*.leases")});
    files += filesIn(paths_.networkdLeases, {QStringLiteral("*")});
    QStringList servers;
    for (const QString& file : files) servers += leaseNameServers(readText(file));
    return servers;
}

}  // namespace uvv
