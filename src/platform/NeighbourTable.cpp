#include "platform/NeighbourTable.h"

#include <QtEndian>

#include <linux/neighbour.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace uvv {

namespace {

constexpr std::size_t align(std::size_t length) { return (length + 3) & ~std::size_t{3}; }

template <class T>
T readAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    T value{};
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The neighbour of one RTM_NEWNEIGH message body; nothing when it holds no usable entry.
std::optional<Neighbour> decodeNeighbour(std::span<const std::uint8_t> body) {
    if (body.size() < sizeof(ndmsg)) return std::nullopt;
    const auto header = readAt<ndmsg>(body, 0);
    if (header.ndm_family != AF_INET && header.ndm_family != AF_INET6) return std::nullopt;
    if (header.ndm_state & (NUD_INCOMPLETE | NUD_FAILED) || header.ndm_state == NUD_NONE)
        return std::nullopt;
    Neighbour neighbour;
    std::size_t at = align(sizeof(ndmsg));
    while (at + sizeof(rtattr) <= body.size()) {
        const auto attribute = readAt<rtattr>(body, at);
        if (attribute.rta_len < sizeof(rtattr) || at + attribute.rta_len > body.size()) break;
        const std::span<const std::uint8_t> value =
            body.subspan(at + sizeof(rtattr), attribute.rta_len - sizeof(rtattr));
        if (attribute.rta_type == NDA_DST) {
            if (header.ndm_family == AF_INET && value.size() == 4) {
                neighbour.address = QHostAddress(qFromBigEndian<quint32>(value.data()));
            } else if (header.ndm_family == AF_INET6 && value.size() == 16) {
                neighbour.address = QHostAddress(value.data());
            }
        } else if (attribute.rta_type == NDA_LLADDR && !value.empty()) {
            neighbour.hardwareAddress = QByteArray(reinterpret_cast<const char*>(value.data()),
                                                   static_cast<qsizetype>(value.size()));
        }
        at += align(attribute.rta_len);
    }
    if (neighbour.address.isNull() || neighbour.hardwareAddress.isEmpty()) return std::nullopt;
    return neighbour;
}

}  // namespace

NeighbourMessages DecodeNeighbourMessages(std::span<const std::uint8_t> bytes) {
    NeighbourMessages out;
    std::size_t at = 0;
    while (at + sizeof(nlmsghdr) <= bytes.size()) {
        const auto header = readAt<nlmsghdr>(bytes, at);
        if (header.nlmsg_len < sizeof(nlmsghdr) || at + header.nlmsg_len > bytes.size()) {
            out.damaged = true;
            break;
        }
        if (header.nlmsg_type == NLMSG_DONE || header.nlmsg_type == NLMSG_ERROR) {
            out.done = true;
            break;
        }
        if (header.nlmsg_type == RTM_NEWNEIGH) {
            const std::span<const std::uint8_t> body =
                bytes.subspan(at + align(sizeof(nlmsghdr)),
                              header.nlmsg_len - std::min<std::size_t>(header.nlmsg_len,
                                                                       align(sizeof(nlmsghdr))));
            if (std::optional<Neighbour> neighbour = decodeNeighbour(body))
                out.neighbours.push_back(std::move(*neighbour));
        }
        at += align(header.nlmsg_len);
    }
    return out;
}

std::vector<Neighbour> ReadNeighbourTable() {
    std::vector<Neighbour> table;
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) return table;
    const timeval wait{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    struct {
        nlmsghdr header;
        ndmsg body;
    } request{};
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = RTM_GETNEIGH;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = 1;
    request.body.ndm_family = AF_UNSPEC;
    if (::send(fd, &request, sizeof request, 0) != static_cast<ssize_t>(sizeof request)) {
        ::close(fd);
        return table;
    }
    std::vector<std::uint8_t> buffer(64 * 1024);
    // Each read holds whole messages; the dump ends with NLMSG_DONE.
    for (int reads = 0; reads < 4096; ++reads) {
        const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), MSG_TRUNC);
        if (got <= 0 || static_cast<std::size_t>(got) > buffer.size()) break;
        NeighbourMessages part =
            DecodeNeighbourMessages(std::span(buffer.data(), static_cast<std::size_t>(got)));
        for (Neighbour& n : part.neighbours) {
            if (table.size() >= kMaxNeighbours) break;
            table.push_back(std::move(n));
        }
        if (part.done || part.damaged || table.size() >= kMaxNeighbours) break;
    }
    ::close(fd);
    return table;
}

}  // namespace uvv
