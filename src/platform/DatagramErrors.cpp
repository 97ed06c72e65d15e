#include "platform/DatagramErrors.h"

#include <linux/errqueue.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace uvv {

bool EnableDatagramErrors(qintptr socket) {
    const int on = 1;
    return ::setsockopt(static_cast<int>(socket), IPPROTO_IP, IP_RECVERR, &on, sizeof on) == 0;
}

bool ErrorQueueRecord::take(int socket, std::span<std::uint8_t> data) {
    destination_ = {};
    part_ = {data.data(), data.size()};
    message_ = {};
    message_.msg_name = &destination_;
    message_.msg_namelen = sizeof destination_;
    message_.msg_iov = &part_;
    message_.msg_iovlen = 1;
    message_.msg_control = control_;
    message_.msg_controllen = sizeof control_;
    const ssize_t received = ::recvmsg(socket, &message_, MSG_ERRQUEUE | MSG_DONTWAIT);
    if (received < 0) return false;
    length_ = std::min(static_cast<std::size_t>(received), data.size());
    return true;
}

std::optional<sockaddr_in> ErrorQueueRecord::destination() const {
    if (message_.msg_namelen < sizeof(sockaddr_in) || destination_.ss_family != AF_INET)
        return std::nullopt;
    sockaddr_in address{};
    std::memcpy(&address, &destination_, sizeof address);
    return address;
}

std::optional<sockaddr_in6> ErrorQueueRecord::destination6() const {
    if (message_.msg_namelen < sizeof(sockaddr_in6) || destination_.ss_family != AF_INET6)
        return std::nullopt;
    sockaddr_in6 address{};
    std::memcpy(&address, &destination_, sizeof address);
    return address;
}

std::vector<std::span<const std::uint8_t>> ErrorQueueRecord::errors() const {
    std::vector<std::span<const std::uint8_t>> found;
    auto* message = const_cast<msghdr*>(&message_);
    for (cmsghdr* c = CMSG_FIRSTHDR(message); c != nullptr; c = CMSG_NXTHDR(message, c)) {
        const bool error = (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_RECVERR) ||
                           (c->cmsg_level == IPPROTO_IPV6 && c->cmsg_type == IPV6_RECVERR);
        if (!error || c->cmsg_len < CMSG_LEN(0)) continue;
        found.emplace_back(reinterpret_cast<const std::uint8_t*>(CMSG_DATA(c)),
                           c->cmsg_len - CMSG_LEN(0));
    }
    return found;
}

std::optional<timespec> ErrorQueueRecord::arrival() const {
    return ControlTimestamp(message_);
}

std::optional<int> ErrorQueueRecord::hopLimit() const { return ControlHopLimit(message_); }

std::optional<timespec> ControlTimestamp(const msghdr& message) {
    auto* m = const_cast<msghdr*>(&message);
    for (cmsghdr* c = CMSG_FIRSTHDR(m); c != nullptr; c = CMSG_NXTHDR(m, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS ||
            c->cmsg_len < CMSG_LEN(sizeof(timespec)))
            continue;
        timespec stamp{};
        std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
        return stamp;
    }
    return std::nullopt;
}

std::optional<int> ControlHopLimit(const msghdr& message) {
    auto* m = const_cast<msghdr*>(&message);
    for (cmsghdr* c = CMSG_FIRSTHDR(m); c != nullptr; c = CMSG_NXTHDR(m, c)) {
        const bool hops = (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_TTL) ||
                          (c->cmsg_level == IPPROTO_IPV6 && c->cmsg_type == IPV6_HOPLIMIT);
        if (!hops || c->cmsg_len < CMSG_LEN(sizeof(int))) continue;
        int value = -1;
        std::memcpy(&value, CMSG_DATA(c), sizeof value);
        if (value >= 0 && value <= 255) return value;
    }
    return std::nullopt;
}

std::vector<DatagramError> TakeDatagramErrors(qintptr socket) {
    std::vector<DatagramError> errors;
    // A bound on the loop: the queue is limited by the socket's buffer, this only guards
    // against a kernel that keeps answering.
    ErrorQueueRecord record;
    std::uint8_t data[64];
    for (int taken = 0; taken < 256 && record.take(static_cast<int>(socket), data); ++taken) {
        for (const std::span<const std::uint8_t> payload : record.errors()) {
            // A record shorter than the error it should carry is not read.
            if (payload.size() < sizeof(sock_extended_err)) continue;
            sock_extended_err extended{};
            std::memcpy(&extended, payload.data(), sizeof extended);
            DatagramError error;
            error.systemError = static_cast<int>(extended.ee_errno);
            if (const auto destination = record.destination()) {
                std::memcpy(error.destination.data(), &destination->sin_addr, 4);
                error.port = ntohs(destination->sin_port);
            }
            errors.push_back(error);
        }
    }
    return errors;
}

}  // namespace uvv
