#include "DNSFunctions.h"

#include "CommonWinsock.h"
#include "shell/core/AppInfo.h"
#include "shell/core/Shell.h"
#include "shell/waits/Waits.h"
#include "platform/Platform.h"
#include "platform/Addresses.h"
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

// The resolver's answer, looked up off the UI thread; empty when it knows no such host or a
// stop ended the wait.
QCoro::Task<QList<QHostAddress>> addressesOf(Shell& shell, QString host) {
    NameResolver* resolver = shell.platform().resolver;
    if (resolver == nullptr) co_return QList<QHostAddress>();
    auto lookup = [resolver, host] { return resolver->addressesOf(host); };
    const std::optional<QList<QHostAddress>> answer =
        co_await RunOffThread(std::move(lookup), &shell.stopSignal());
    co_return answer.value_or(QList<QHostAddress>());
}

QCoro::Task<std::optional<QString>> nameOf(Shell& shell, QHostAddress address) {
    NameResolver* resolver = shell.platform().resolver;
    if (resolver == nullptr) co_return std::nullopt;
    auto lookup = [resolver, address] { return resolver->nameOf(address); };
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

QCoro::Task<QList<QHostAddress>> LookUpAddresses(Shell& shell, QString host) {
    co_return co_await addressesOf(shell, host);
}

QCoro::Task<QString> GetIPFromHostName(Shell& shell, QString host) {
    const QList<QHostAddress> addresses = co_await addressesOf(shell, host);
    co_return addresses.isEmpty() ? QString() : AddressText(addresses.first());
}

QCoro::Task<QString> GetHostNameFromIP(Shell& shell, QString address) {
    co_await shell.ActivityTick();
    if (!SocketsStartup()) {
        co_await tell(shell, "Windows Sockets Failed To Initialize.", MessageIcon::Critical);
        co_return QString();
    }
    const std::optional<QHostAddress> parsed = ParseAddress(address);
    co_await shell.ActivityTick();
    if (!parsed) {
        co_await tell(shell, "String Passed Is An Invalid IP.", MessageIcon::Critical);
        SocketsCleanup(shell);
        co_return QString();
    }
    const std::optional<QString> name = co_await nameOf(shell, *parsed);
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
    const std::optional<QHostAddress> parsed = ParseAddress(address);
    co_await shell.ActivityTick();
    if (!parsed) {
        SocketsCleanup(shell);
        co_return notFound;
    }
    const std::optional<QString> name = co_await nameOf(shell, *parsed);
    co_await shell.ActivityTick();
    SocketsCleanup(shell);
    if (!name) co_return notFound;
    co_return cutAtNul(*name);
}

QCoro::Task<std::optional<QHostAddress>> GetHostAddress(Shell& shell, QString host) {
    co_await shell.ActivityTick();
    if (const std::optional<QHostAddress> literal = ParseAddress(host)) co_return literal;
    const QList<QHostAddress> addresses = co_await addressesOf(shell, host);
    // All ones is never an address, whoever gives it.
    if (addresses.isEmpty() || addresses.first() == QHostAddress(QHostAddress::Broadcast))
        co_return std::nullopt;
    co_return addresses.first();
}

}  // namespace uvv
