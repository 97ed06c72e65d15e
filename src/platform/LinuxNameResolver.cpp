#include "LinuxNameResolver.h"

#include "Addresses.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace uvv {

QList<QHostAddress> LinuxNameResolver::addressesOf(const QString& host) {
    if (const std::optional<QHostAddress> literal = ParseAddress(host)) return {*literal};
    QByteArray name = host.toUtf8();
    // A NUL inside the text ends it, as it would for the C resolver.
    if (const qsizetype nul = name.indexOf('\0'); nul >= 0) name.truncate(nul);
    if (name.isEmpty()) return {};
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(name.constData(), nullptr, &hints, &result) != 0 || result == nullptr) return {};
    QList<QHostAddress> addresses;
    for (addrinfo* ai = result; ai != nullptr; ai = ai->ai_next) {
        if (ai->ai_addr == nullptr) continue;
        QHostAddress address;
        if (ai->ai_family == AF_INET || ai->ai_family == AF_INET6) address.setAddress(ai->ai_addr);
        if (!address.isNull() && !addresses.contains(address)) addresses << address;
    }
    freeaddrinfo(result);
    return addresses;
}

std::optional<QString> LinuxNameResolver::nameOf(const QHostAddress& address) {
    sockaddr_storage storage{};
    const socklen_t length = SocketAddress(address, 0, storage);
    if (length == 0) return std::nullopt;
    char host[NI_MAXHOST] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&storage), length, host, sizeof host, nullptr,
                    0, NI_NAMEREQD) != 0)
        return std::nullopt;
    return QString::fromUtf8(host);
}

}  // namespace uvv
