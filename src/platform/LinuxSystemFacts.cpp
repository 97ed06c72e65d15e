#include "platform/LinuxSystemFacts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <pwd.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <climits>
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
std::optional<std::uint64_t> memInfoBytes(const QString& text, QLatin1String key) {
    const QStringList lines = text.split(QLatin1Char('\n'));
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

QString LinuxSystemFacts::osName() {
    const QStringList lines = readText(paths_.osRelease).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (!line.startsWith(QLatin1String("PRETTY_NAME="))) continue;
        QString value = line.mid(12).trimmed();
        // Values may be quoted with double or single quotes.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        value.replace(QLatin1String("\\\""), QLatin1String("\""));
        return value;
    }
    return {};
}

QString LinuxSystemFacts::kernelRelease() {
    utsname names{};
    if (uname(&names) != 0) return {};
    return QString::fromLocal8Bit(names.release);
}

std::uint64_t LinuxSystemFacts::totalMemoryBytes() {
    if (auto bytes = memInfoBytes(readText(paths_.memInfo), QLatin1String("MemTotal"))) return *bytes;
    struct sysinfo info{};
    if (sysinfo(&info) != 0) return 0;
    return static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
}

std::uint64_t LinuxSystemFacts::availableMemoryBytes() {
    if (auto bytes = memInfoBytes(readText(paths_.memInfo), QLatin1String("MemAvailable")))
        return *bytes;
    struct sysinfo info{};
    if (sysinfo(&info) != 0) return 0;
    return static_cast<std::uint64_t>(info.freeram) * info.mem_unit;
}

std::uint64_t LinuxSystemFacts::uptimeMilliseconds() {
    const QString first = readText(paths_.uptime).section(QLatin1Char(' '), 0, 0).trimmed();
    bool ok = false;
    const double seconds = first.toDouble(&ok);
    if (ok && seconds >= 0) return static_cast<std::uint64_t>(seconds * 1000.0);
    struct sysinfo info{};
    if (sysinfo(&info) != 0 || info.uptime < 0) return 0;
    return static_cast<std::uint64_t>(info.uptime) * 1000;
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
