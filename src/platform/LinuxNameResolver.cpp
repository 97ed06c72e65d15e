#include "LinuxNameResolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace uvv {

std::optional<Ipv4Bytes> LinuxNameResolver::hostByName(const QString& host) {
    const QByteArray name = host.toUtf8();
    // A NUL inside the text ends it, as it would for the C resolver.
    const QByteArray terminated = name.left(name.indexOf('\0') < 0 ? name.size() : name.indexOf('\0'));
    if (terminated.isEmpty()) return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(terminated.constData(), nullptr, &hints, &result) != 0 || result == nullptr)
        return std::nullopt;
    std::optional<Ipv4Bytes> bytes;
    for (addrinfo* ai = result; ai != nullptr; ai = ai->ai_next) {
        if (ai->ai_family != AF_INET || ai->ai_addr == nullptr) continue;
        const auto* sin = reinterpret_cast<const sockaddr_in*>(ai->ai_addr);
        Ipv4Bytes b{};
        std::memcpy(b.data(), &sin->sin_addr.s_addr, 4);
        bytes = b;
        break;
    }
    freeaddrinfo(result);
    return bytes;
}

std::optional<QString> LinuxNameResolver::hostByAddr(const Ipv4Bytes& address) {
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    std::memcpy(&sin.sin_addr.s_addr, address.data(), 4);
    char host[NI_MAXHOST] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&sin), sizeof sin, host, sizeof host,
                    nullptr, 0, NI_NAMEREQD) != 0)
        return std::nullopt;
    return QString::fromUtf8(host);
}

}  // namespace uvv
