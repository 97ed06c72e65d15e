#include "DNSFunctions.h"

#include "CommonWinsock.h"
#include "shell/core/AppInfo.h"
#include "shell/core/Shell.h"
#include "shell/waits/Waits.h"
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

QCoro::Task<> tell(Shell& shell, const char* text, MessageIcon icon) {
    co_await shell.tell(QString::fromLatin1(text), icon, kAppTitle);
}

// The resolver's answer, looked up off the UI thread; nothing when it knows no such host or a
// stop ended the wait.
QCoro::Task<std::optional<Ipv4Bytes>> hostByName(Shell& shell, QString host) {
    NameResolver* resolver = shell.platform().resolver;
    if (resolver == nullptr) co_return std::nullopt;
    auto lookup = [resolver, host] { return resolver->hostByName(host); };
    const std::optional<std::optional<Ipv4Bytes>> answer =
        co_await RunOffThread(std::move(lookup), &shell.stopSignal());
    co_return answer ? *answer : std::nullopt;
}

QCoro::Task<std::optional<QString>> hostByAddr(Shell& shell, std::uint32_t address) {
    NameResolver* resolver = shell.platform().resolver;
    if (resolver == nullptr) co_return std::nullopt;
    Ipv4Bytes bytes{};
    std::memcpy(bytes.data(), &address, 4);
    auto lookup = [resolver, bytes] { return resolver->hostByAddr(bytes); };
    const std::optional<std::optional<QString>> answer =
        co_await RunOffThread(std::move(lookup), &shell.stopSignal());
    co_return answer ? *answer : std::nullopt;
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

QCoro::Task<QString> GetIPFromHostName(Shell& shell, QString host) {
    const std::optional<Ipv4Bytes> address = co_await hostByName(shell, host);
    co_return address ? IPBytesToText(*address) : QString();
}

QCoro::Task<QString> GetHostNameFromIP(Shell& shell, QString address) {
    co_await shell.ActivityTick();
    if (!SocketsStartup()) {
        co_await tell(shell, "Windows Sockets Failed To Initialize.", MessageIcon::Critical);
        co_return QString();
    }
    const std::uint32_t numeric = InetAddr(address);
    co_await shell.ActivityTick();
    if (numeric == kInvalidAddress) {
        co_await tell(shell, "String Passed Is An Invalid IP.", MessageIcon::Critical);
        SocketsCleanup(shell);
        co_return QString();
    }
    const std::optional<QString> name = co_await hostByAddr(shell, numeric);
    if (!name) {
        // A stop ended the look-up: nothing to tell.
        if (!shell.stopSignal().stopRequested())
            co_await tell(shell, "Could Not Resolve Hostname Using The IP Address.",
                          MessageIcon::Information);
        SocketsCleanup(shell);
        co_return QString();
    }
    const QString primary = cutAtNul(*name);
    co_await shell.ActivityTick();
    SocketsCleanup(shell);
    co_return primary;
}

QCoro::Task<QString> LookupHostName(Shell& shell, QString address) {
    const QString notFound = QStringLiteral("Not Found");
    co_await shell.ActivityTick();
    if (!SocketsStartup()) co_return notFound;
    const std::uint32_t numeric = InetAddr(address);
    co_await shell.ActivityTick();
    if (numeric == kInvalidAddress) {
        SocketsCleanup(shell);
        co_return notFound;
    }
    const std::optional<QString> name = co_await hostByAddr(shell, numeric);
    co_await shell.ActivityTick();
    SocketsCleanup(shell);
    if (!name) co_return notFound;
    co_return cutAtNul(*name);
}

QCoro::Task<std::uint32_t> GetHostAddress(Shell& shell, QString host) {
    co_await shell.ActivityTick();
    const std::uint32_t numeric = InetAddr(host);
    if (numeric != kInvalidAddress) co_return numeric;
    const std::optional<Ipv4Bytes> address = co_await hostByName(shell, host);
    if (!address) co_return kInvalidAddress;
    std::uint32_t value = 0;
    std::memcpy(&value, address->data(), 4);
    co_return value;
}

}  // namespace uvv
