#include "DnsTransport.h"

#include "DnsErrors.h"
#include "DnsWire.h"
#include "net/errors/SocketErrors.h"
#include "shell/waits/Waits.h"

#include <algorithm>
#include <cerrno>
#include <netinet/in.h>
#include <unistd.h>

namespace uvv::dnstransport {

namespace {

// UDP sends per query; the time-out is shared evenly between them.
constexpr int kUdpAttempts = 3;
constexpr int kMaxMessage = 65535;
// Messages read per wake-up at most.
constexpr int kReadsPerWake = 64;

class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Milliseconds from now until `until`, rounded up so that a wait never ends just before it.
std::chrono::milliseconds millisecondsUntil(Clock::time_point until) {
    const auto left = until - Clock::now();
    if (left <= Clock::duration::zero()) return std::chrono::milliseconds(0);
    return std::chrono::ceil<std::chrono::milliseconds>(left);
}

// How a wait for a socket ended.
enum class Ready { Yes, TimedOut, Stopped };

// Waits, with the window answering, until the socket can be read (or written) or the deadline.
QCoro::Task<Ready> socketReady(int fd, QSocketNotifier::Type type, Clock::time_point deadline,
                               const StopSignal* stop) {
    const WaitEnd end = co_await WaitForDescriptor(fd, type, millisecondsUntil(deadline), stop);
    switch (end) {
    case WaitEnd::Ready: co_return Ready::Yes;
    case WaitEnd::TimedOut: co_return Ready::TimedOut;
    case WaitEnd::Stopped: break;
    }
    co_return Ready::Stopped;
}

// The code of a wait that did not find the socket ready.
std::int32_t notReady(Ready ready) {
    return ready == Ready::Stopped ? DnsError::Stopped : DnsError::TimedOut;
}

int family(const Peer& peer) { return peer.address.ss_family; }

QCoro::Task<std::int32_t> connectTcp(int fd, Peer to, Clock::time_point deadline,
                                     const StopSignal* stop) {
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to.address), to.length) == 0) co_return 0;
    if (errno != EINPROGRESS) co_return ErrnoToDnsError(errno);
    const Ready ready = co_await socketReady(fd, QSocketNotifier::Write, deadline, stop);
    if (ready != Ready::Yes) co_return notReady(ready);
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        co_return ErrnoToDnsError(errno);
    co_return error == 0 ? 0 : ErrnoToDnsError(error);
}

QCoro::Task<std::int32_t> sendAll(int fd, QByteArray data, Clock::time_point deadline,
                                  const StopSignal* stop) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(fd, data.constData() + done,
                                 static_cast<size_t>(data.size() - done), MSG_NOSIGNAL);
        if (n >= 0) {
            done += n;
            continue;
        }
        if (errno != EAGAIN && errno != EINTR) co_return ErrnoToDnsError(errno);
        const Ready ready = co_await socketReady(fd, QSocketNotifier::Write, deadline, stop);
        if (ready != Ready::Yes) co_return notReady(ready);
    }
    co_return 0;
}

// Reads exactly `count` bytes. A connection closed before the first byte is a reset; one closed
// part-way through a message leaves a message cut short.
QCoro::Task<std::int32_t> receiveExactly(int fd, qsizetype count, Clock::time_point deadline,
                                         bool anyBefore, QByteArray* out, const StopSignal* stop) {
    out->resize(count);
    qsizetype done = 0;
    while (done < count) {
        const ssize_t n = ::recv(fd, out->data() + done, static_cast<size_t>(count - done), 0);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n == 0)
            co_return anyBefore || done > 0 ? DnsError::MalformedReply : DnsError::ConnectionReset;
        if (errno != EAGAIN && errno != EINTR) co_return ErrnoToDnsError(errno);
        const Ready ready = co_await socketReady(fd, QSocketNotifier::Read, deadline, stop);
        if (ready != Ready::Yes) co_return notReady(ready);
    }
    co_return 0;
}

}  // namespace

std::int32_t ErrnoToDnsError(int error) {
    switch (const std::int32_t code = SocketErrorCode(error)) {
    case 10013:  // permission denied, e.g. a broadcast address or a firewall
    case 10024:  // too many open sockets
    case 10055:  // no buffer space
    case DnsError::AddressNotAvailable:
    case DnsError::NetworkDown:
    case DnsError::NetworkUnreachable:
    case DnsError::ConnectionAborted:
    case DnsError::ConnectionReset:
    case DnsError::TimedOut:
    case DnsError::ConnectionRefused:
    case DnsError::HostUnreachable: return code;
    case 10064: return DnsError::HostUnreachable;  // host down
    default: return DnsError::NetworkDown;
    }
}

// A refusal (ICMP port unreachable) does not end the wait: the server may come up, or the refusal
// may belong to an earlier send, so the next attempt goes out on schedule. When the time runs out
// after a refusal and no answer, the query was refused rather than left unanswered.
QCoro::Task<std::int32_t> ExchangeUdp(Peer to, QByteArray query, Clock::time_point start,
                                      Clock::time_point deadline, QByteArray* reply,
                                      bool* truncated, const StopSignal* stop) {
    Socket s(::socket(family(to), SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (s.fd() < 0) co_return ErrnoToDnsError(errno);
    if (::connect(s.fd(), reinterpret_cast<const sockaddr*>(&to.address), to.length) != 0)
        co_return ErrnoToDnsError(errno);

    const auto interval = (deadline - start) / kUdpAttempts;
    int sent = 0;
    bool refused = false;
    Clock::time_point nextSend = start;
    QByteArray buffer(kMaxMessage, Qt::Uninitialized);
    for (;;) {
        const auto now = Clock::now();
        if (now >= deadline) co_return refused ? DnsError::ConnectionRefused : DnsError::TimedOut;
        if (sent < kUdpAttempts && now >= nextSend) {
            if (::send(s.fd(), query.constData(), static_cast<size_t>(query.size()), 0) < 0) {
                if (errno == ECONNREFUSED) refused = true;
                else if (errno != EAGAIN && errno != EINTR) co_return ErrnoToDnsError(errno);
            }
            ++sent;
            nextSend = now + interval;
        }
        // What is queued is read before the next wait, a bounded number of messages at a time,
        // so that a flood of foreign replies leaves the window answering.
        bool queued = true;
        for (int n = 0; n < kReadsPerWake && queued; ++n) {
            const ssize_t got =
                ::recv(s.fd(), buffer.data(), static_cast<size_t>(buffer.size()), MSG_DONTWAIT);
            if (got < 0) {
                // Reading a refusal clears it; the loop then waits for the next send or the
                // deadline.
                if (errno == ECONNREFUSED) refused = true;
                else if (errno == EAGAIN || errno == EWOULDBLOCK) queued = false;
                else if (errno != EINTR) co_return ErrnoToDnsError(errno);
                continue;
            }
            const QByteArray message = buffer.left(got);
            switch (MatchDnsReply(query, message)) {
            case ReplyMatch::Foreign: continue;
            case ReplyMatch::Malformed: co_return DnsError::MalformedReply;
            case ReplyMatch::Truncated: *truncated = true; [[fallthrough]];
            case ReplyMatch::Answer: *reply = message; co_return DnsError::Success;
            }
        }
        const auto waitUntil = sent < kUdpAttempts ? std::min(nextSend, deadline) : deadline;
        if (queued) {
            // More is queued: read on once the window has had its turn.
            Wakeup turn(stop);
            turn.setDeadline(std::chrono::milliseconds(0));
            const WaitEnd end = co_await turn;
            if (end == WaitEnd::Stopped) co_return DnsError::Stopped;
            continue;
        }
        const Ready ready = co_await socketReady(s.fd(), QSocketNotifier::Read, waitUntil, stop);
        if (ready == Ready::Stopped) co_return DnsError::Stopped;
    }
}

QCoro::Task<std::int32_t> ExchangeTcp(Peer to, QByteArray query, Clock::time_point deadline,
                                      QByteArray* reply, const StopSignal* stop) {
    Socket s(::socket(family(to), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (s.fd() < 0) co_return ErrnoToDnsError(errno);
    const std::int32_t connected = co_await connectTcp(s.fd(), to, deadline, stop);
    if (connected != 0) co_return connected;
    QByteArray framed;
    framed.append(static_cast<char>((query.size() >> 8) & 0xFF));
    framed.append(static_cast<char>(query.size() & 0xFF));
    framed.append(query);
    const std::int32_t sent = co_await sendAll(s.fd(), framed, deadline, stop);
    if (sent != 0) co_return sent;
    QByteArray lengthBytes;
    const std::int32_t lengthRead =
        co_await receiveExactly(s.fd(), 2, deadline, false, &lengthBytes, stop);
    if (lengthRead != 0) co_return lengthRead;
    const qsizetype length = (static_cast<std::uint8_t>(lengthBytes[0]) << 8) |
                             static_cast<std::uint8_t>(lengthBytes[1]);
    QByteArray message;
    const std::int32_t messageRead =
        co_await receiveExactly(s.fd(), length, deadline, true, &message, stop);
    if (messageRead != 0) co_return messageRead;
    const ReplyMatch match = MatchDnsReply(query, message);
    if (match != ReplyMatch::Answer && match != ReplyMatch::Truncated)
        co_return DnsError::MalformedReply;
    *reply = message;
    co_return 0;
}

}  // namespace uvv::dnstransport
