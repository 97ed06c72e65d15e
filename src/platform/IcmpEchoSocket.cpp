#include "IcmpEchoSocket.h"

#include "Addresses.h"
#include "DatagramErrors.h"
#include "shell/waits/Wakeup.h"

#include <QSocketNotifier>
#include <QThread>

#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace uvv {

namespace {

// One read buffer per thread, large enough for the largest ICMP message; reads never wait, so
// one buffer serves every socket read on the thread.
std::vector<std::uint8_t>& readBuffer() {
    thread_local std::vector<std::uint8_t> buffer(65536 + 1024);
    return buffer;
}

QHostAddress ipv6Address(const Ipv6Bytes& bytes, std::uint32_t scope = 0) {
    if (std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; }))
        return {};
    QHostAddress address(bytes.data());
    // A link-local sender is only reachable through the interface it came in on.
    if (scope != 0 && address.isLinkLocal()) {
        char name[IF_NAMESIZE] = {};
        address.setScopeId(::if_indextoname(scope, name) != nullptr ? QString::fromLocal8Bit(name)
                                                                    : QString::number(scope));
    }
    return address;
}

QHostAddress ipv4Address(std::uint32_t networkOrder) {
    return networkOrder == 0 ? QHostAddress() : Ipv4Address(networkOrder);
}

IcmpAnswer answerOf(const EchoPacketOutcome& o) {
    return {o.status, ipv4Address(o.from), o.dataSize, o.type, o.code, {}, {}};
}

IcmpAnswer answerOf(const Echo6PacketOutcome& o, std::uint32_t scope) {
    return {o.status, ipv6Address(o.from, scope), o.dataSize, o.type, o.code, {}, {}};
}

void setOption(int fd, int level, int name) {
    const int on = 1;
    ::setsockopt(fd, level, name, &on, sizeof on);
}

}  // namespace

IcmpEchoSocket::IcmpEchoSocket(int fd, int family, Kind kind)
    : fd_(fd), family_(family), kind_(kind) {
    // Replies carry the kernel's arrival time, so that the round trip does not include the time
    // the window took to get to them, and the time-to-live they arrived with.
    setOption(fd_, SOL_SOCKET, SO_TIMESTAMPNS);
    if (family_ == AF_INET6) {
        setOption(fd_, IPPROTO_IPV6, IPV6_RECVHOPLIMIT);
        if (kind_ == Kind::Datagram) setOption(fd_, IPPROTO_IPV6, IPV6_RECVERR);
    } else {
        setOption(fd_, IPPROTO_IP, IP_RECVTTL);
        if (kind_ == Kind::Datagram) setOption(fd_, IPPROTO_IP, IP_RECVERR);
    }
}

IcmpEchoSocket::~IcmpEchoSocket() {
    if (notifier_ != nullptr) {
        if (notifier_->thread() == QThread::currentThread()) delete notifier_;
        else notifier_->deleteLater();
    }
    ::close(fd_);
}

void IcmpEchoSocket::add(PendingEcho& echo) {
    pending_.push_back(&echo);
    if (notifier_ != nullptr && notifier_->thread() != QThread::currentThread()) {
        // Requests moved to another thread (they are sent from one thread at a time): the reader
        // follows them.
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    if (notifier_ == nullptr) {
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_, &QSocketNotifier::activated, notifier_,
                         [this] { readQueued(); });
    }
    notifier_->setEnabled(true);
}

void IcmpEchoSocket::remove(PendingEcho& echo) {
    const auto it = std::find(pending_.begin(), pending_.end(), &echo);
    if (it == pending_.end()) return;
    pending_.erase(it);
    if (pending_.empty() && notifier_ != nullptr) notifier_->setEnabled(false);
}

void IcmpEchoSocket::readQueued() {
    for (int n = 0; n < kReadsPerWake && !pending_.empty(); ++n)
        if (!readOne()) return;
    // More may be queued: the notifier fires again once the window has had its turn.
}

void IcmpEchoSocket::deliver(std::size_t index, IcmpAnswer answer) {
    PendingEcho* echo = pending_[index];
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(index));
    echo->answer = std::move(answer);
    if (echo->wait != nullptr) echo->wait->wake(WaitEnd::Ready);
    if (pending_.empty() && notifier_ != nullptr) notifier_->setEnabled(false);
}

bool IcmpEchoSocket::readQueuedError() {
    std::vector<std::uint8_t>& buffer = readBuffer();
    ErrorQueueRecord record;
    if (!record.take(fd_, buffer)) return false;
    // The error also leaves a pending socket error; reading it keeps the socket from reporting
    // it again.
    int pendingError = 0;
    socklen_t length = sizeof pendingError;
    ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &pendingError, &length);
    const std::vector<std::span<const std::uint8_t>> errors = record.errors();
    if (errors.empty()) return true;
    const std::span<const std::uint8_t> quoted(buffer.data(), record.length());
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const PendingEcho& echo = *pending_[i];
        std::optional<IcmpAnswer> answer;
        if (family_ == AF_INET6) {
            std::optional<Ipv6Bytes> original;
            std::uint32_t scope = 0;
            if (const auto destination = record.destination6()) {
                original.emplace();
                std::memcpy(original->data(), destination->sin6_addr.s6_addr, 16);
                scope = destination->sin6_scope_id;
            }
            if (const auto o = DecodeQueued6Error(quoted, errors.front(), original,
                                                  echo.destination6, echo.request))
                answer = answerOf(*o, scope);
        } else {
            std::optional<std::uint32_t> original;
            if (const auto destination = record.destination())
                original = destination->sin_addr.s_addr;
            if (const auto o = DecodeQueuedError(quoted, errors.front(), original,
                                                 echo.destination4, echo.request))
                answer = answerOf(*o);
        }
        if (!answer) continue;
        answer->hopLimit = record.hopLimit();
        answer->arrival = record.arrival();
        deliver(i, std::move(*answer));
        break;
    }
    return true;
}

bool IcmpEchoSocket::readOne() {
    if (kind_ == Kind::Datagram && readQueuedError()) return true;
    std::vector<std::uint8_t>& buffer = readBuffer();
    sockaddr_storage from{};
    alignas(cmsghdr) char control[256];
    iovec part{buffer.data(), buffer.size()};
    msghdr message{};
    message.msg_name = &from;
    message.msg_namelen = sizeof from;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t received = ::recvmsg(fd_, &message, MSG_DONTWAIT | MSG_TRUNC);
    if (received < 0) return errno == EINTR;
    if (static_cast<std::size_t>(received) > buffer.size()) return true;  // cut: not ours
    const std::span<const std::uint8_t> packet(buffer.data(), static_cast<std::size_t>(received));
    const bool raw = kind_ == Kind::Raw;

    Ipv6Bytes from6{};
    std::uint32_t scope = 0;
    std::uint32_t from4 = 0;
    if (family_ == AF_INET6) {
        if (from.ss_family != AF_INET6) return true;
        const auto* sender = reinterpret_cast<const sockaddr_in6*>(&from);
        std::memcpy(from6.data(), sender->sin6_addr.s6_addr, 16);
        scope = sender->sin6_scope_id;
    } else {
        if (from.ss_family != AF_INET) return true;
        from4 = reinterpret_cast<const sockaddr_in*>(&from)->sin_addr.s_addr;
    }

    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const PendingEcho& echo = *pending_[i];
        std::optional<IcmpAnswer> answer;
        if (family_ == AF_INET6) {
            const std::optional<Echo6PacketOutcome> o =
                raw ? DecodeRaw6Packet(packet, from6, echo.destination6, echo.request, echo.payload)
                    : DecodeDatagram6Reply(packet, from6, echo.request, echo.payload);
            if (o) answer = answerOf(*o, scope);
        } else {
            const std::optional<EchoPacketOutcome> o =
                raw ? DecodeRawPacket(packet, echo.destination4, echo.request, echo.payload)
                    : DecodeDatagramReply(packet, from4, echo.request, echo.payload);
            if (o) answer = answerOf(*o);
        }
        if (!answer) continue;
        answer->hopLimit = ControlHopLimit(message);
        answer->arrival = ControlTimestamp(message);
        deliver(i, std::move(*answer));
        break;
    }
    return true;
}

}  // namespace uvv
