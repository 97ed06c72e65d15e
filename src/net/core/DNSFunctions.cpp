#include "DNSFunctions.h"

#include "CommonWinsock.h"
#include "shell/core/AppInfo.h"
#include "shell/core/Shell.h"
#include "shell/core/Waits.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"

#include <arpa/inet.h>

#include <cstring>
#include <optional>

namespace uvv {

namespace {

// The text as the C resolver sees it: its bytes up to the first NUL.
QByteArray cText(const QString& text) {
    QByteArray bytes = text.toUtf8();
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) bytes.truncate(nul);
    return bytes;
}

QString cutAtNul(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

void tell(Shell& shell, const char* text, MessageIcon icon) {
    if (Prompts* prompts = shell.platform().prompts)
        prompts->message(QString::fromLatin1(text), icon, kAppTitle);
}

std::optional<Ipv4Bytes> hostByName(Shell& shell, const QString& host) {
    NameResolver* resolver = shell.platform().resolver;
    if (resolver == nullptr) return std::nullopt;
    return runBlocking([resolver, host] { return resolver->hostByName(host); });
}

std::optional<QString> hostByAddr(Shell& shell, std::uint32_t address) {
    NameResolver* resolver = shell.platform().resolver;
    if (resolver == nullptr) return std::nullopt;
    Ipv4Bytes bytes{};
    std::memcpy(bytes.data(), &address, 4);
    return runBlocking([resolver, bytes] { return resolver->hostByAddr(bytes); });
}

}  // namespace

std::uint32_t InetAddr(const QString& text) {
    const QByteArray bytes = cText(text);
    return ::inet_addr(bytes.constData());
}

QString IPBytesToText(const Ipv4Bytes& bytes) {
    return QStringLiteral("%1.%2.%3.%4").arg(bytes[0]).arg(bytes[1]).arg(bytes[2]).arg(bytes[3]);
}

QString IPBytesToText(std::uint32_t networkOrderAddress) {
    Ipv4Bytes bytes{};
    std::memcpy(bytes.data(), &networkOrderAddress, 4);
    return IPBytesToText(bytes);
}

QString GetIPFromHostName(Shell& shell, const QString& host) {
    const std::optional<Ipv4Bytes> address = hostByName(shell, host);
    return address ? IPBytesToText(*address) : QString();
}

QString GetHostNameFromIP(Shell& shell, const QString& address) {
    shell.ActivityTick();
    if (!SocketsStartup()) {
        tell(shell, "Windows Sockets Failed To Initialize.", MessageIcon::Critical);
        return {};
    }
    const std::uint32_t numeric = InetAddr(address);
    shell.ActivityTick();
    if (numeric == kInvalidAddress) {
        tell(shell, "String Passed Is An Invalid IP.", MessageIcon::Critical);
        SocketsCleanup(shell);
        return {};
    }
    const std::optional<QString> name = hostByAddr(shell, numeric);
    if (!name) {
        tell(shell, "Could Not Resolve Hostname Using The IP Address.", MessageIcon::Information);
        SocketsCleanup(shell);
        return {};
    }
    const QString primary = cutAtNul(*name);
    shell.ActivityTick();
    SocketsCleanup(shell);
    return primary;
}

QString LookupHostName(Shell& shell, const QString& address) {
    const QString notFound = QStringLiteral("Not Found");
    shell.ActivityTick();
    if (!SocketsStartup()) return notFound;
    const std::uint32_t numeric = InetAddr(address);
    shell.ActivityTick();
    if (numeric == kInvalidAddress) {
        SocketsCleanup(shell);
        return notFound;
    }
    const std::optional<QString> name = hostByAddr(shell, numeric);
    shell.ActivityTick();
    SocketsCleanup(shell);
    if (!name) return notFound;
    return cutAtNul(*name);
}

std::uint32_t GetHostAddress(Shell& shell, const QString& host) {
    shell.ActivityTick();
    const std::uint32_t numeric = InetAddr(host);
    if (numeric != kInvalidAddress) return numeric;
    const std::optional<Ipv4Bytes> address = hostByName(shell, host);
    if (!address) return kInvalidAddress;
    std::uint32_t value = 0;
    std::memcpy(&value, address->data(), 4);
    return value;
}

}  // namespace uvv
