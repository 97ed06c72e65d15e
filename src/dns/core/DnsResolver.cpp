#include "DnsResolver.h"

#include "DnsErrors.h"
#include "DnsWire.h"
#include "net/errors/SocketErrors.h"
#include "platform/ResolverConfig.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace uvv {

namespace {

using Clock = std::chrono::steady_clock;

// UDP sends per query; the time-out is shared evenly between them.
constexpr int kUdpAttempts = 3;
constexpr int kMaxMessage = 65535;

// The socket code of a system error, limited to the codes the DNS page has texts for (and the
// few it reports by number); any other failure of the network layer reads as the network down.
std::int32_t errnoToDnsError(int error) {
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
int millisecondsUntil(Clock::time_point until) {
    const auto left = until - Clock::now();
    if (left <= Clock::duration::zero()) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

// Waits for `events` on the socket until the deadline: 1 ready, 0 timed out, -1 error (errno).
int waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const int wait = millisecondsUntil(deadline);
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, wait);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n > 0) return 1;
        if (Clock::now() >= deadline) return 0;
    }
}

sockaddr_in serverAddress(DnsAddress address, std::uint16_t port) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = address;
    return to;
}

// Sends the query over UDP, again after each share of the time-out, and takes the first reply to
// it. A refusal (ICMP port unreachable) does not end the wait: the server may come up, or the
// refusal may belong to an earlier send, so the next attempt goes out on schedule. When the time
// runs out after a refusal and no answer, the query was refused rather than left unanswered.
std::int32_t exchangeUdp(const sockaddr_in& to, const QByteArray& query, Clock::time_point start,
                         Clock::time_point deadline, QByteArray* reply, bool* truncated) {
    Socket s(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (s.fd() < 0) return errnoToDnsError(errno);
    if (::connect(s.fd(), reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0)
        return errnoToDnsError(errno);

    const auto interval = (deadline - start) / kUdpAttempts;
    int sent = 0;
    bool refused = false;
    Clock::time_point nextSend = start;
    QByteArray buffer(kMaxMessage, Qt::Uninitialized);
    for (;;) {
        const auto now = Clock::now();
        if (now >= deadline) return refused ? DnsError::ConnectionRefused : DnsError::TimedOut;
        if (sent < kUdpAttempts && now >= nextSend) {
            if (::send(s.fd(), query.constData(), static_cast<size_t>(query.size()), 0) < 0) {
                if (errno == ECONNREFUSED) refused = true;
                else if (errno != EAGAIN && errno != EINTR) return errnoToDnsError(errno);
            }
            ++sent;
            nextSend = now + interval;
        }
        const auto waitUntil = sent < kUdpAttempts ? std::min(nextSend, deadline) : deadline;
        const int ready = waitFor(s.fd(), POLLIN, waitUntil);
        if (ready < 0) return errnoToDnsError(errno);
        if (ready == 0) continue;
        const ssize_t n = ::recv(s.fd(), buffer.data(), static_cast<size_t>(buffer.size()), 0);
        if (n < 0) {
            // Reading a refusal clears it; the loop then waits for the next send or the deadline.
            if (errno == ECONNREFUSED) refused = true;
            if (errno == ECONNREFUSED || errno == EAGAIN || errno == EINTR) continue;
            return errnoToDnsError(errno);
        }
        const QByteArray message = buffer.left(n);
        switch (MatchDnsReply(query, message)) {
        case ReplyMatch::Foreign: continue;
        case ReplyMatch::Malformed: return DnsError::MalformedReply;
        case ReplyMatch::Truncated: *truncated = true; [[fallthrough]];
        case ReplyMatch::Answer: *reply = message; return DnsError::Success;
        }
    }
}

std::int32_t connectTcp(int fd, const sockaddr_in& to, Clock::time_point deadline) {
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return 0;
    if (errno != EINPROGRESS) return errnoToDnsError(errno);
    const int ready = waitFor(fd, POLLOUT, deadline);
    if (ready < 0) return errnoToDnsError(errno);
    if (ready == 0) return DnsError::TimedOut;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errnoToDnsError(errno);
    return error == 0 ? 0 : errnoToDnsError(error);
}

std::int32_t sendAll(int fd, const QByteArray& data, Clock::time_point deadline) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(fd, data.constData() + done, static_cast<size_t>(data.size() - done),
                                 MSG_NOSIGNAL);
        if (n >= 0) {
            done += n;
            continue;
        }
        if (errno != EAGAIN && errno != EINTR) return errnoToDnsError(errno);
        const int ready = waitFor(fd, POLLOUT, deadline);
        if (ready < 0) return errnoToDnsError(errno);
        if (ready == 0) return DnsError::TimedOut;
    }
    return 0;
}

// Reads exactly `count` bytes. A connection closed before the first byte is a reset; one closed
// part-way through a message leaves a message cut short.
std::int32_t receiveExactly(int fd, qsizetype count, Clock::time_point deadline, bool anyBefore,
                            QByteArray* out) {
    out->resize(count);
    qsizetype done = 0;
    while (done < count) {
        const ssize_t n = ::recv(fd, out->data() + done, static_cast<size_t>(count - done), 0);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n == 0)
            return anyBefore || done > 0 ? DnsError::MalformedReply : DnsError::ConnectionReset;
        if (errno != EAGAIN && errno != EINTR) return errnoToDnsError(errno);
        const int ready = waitFor(fd, POLLIN, deadline);
        if (ready < 0) return errnoToDnsError(errno);
        if (ready == 0) return DnsError::TimedOut;
    }
    return 0;
}

// Asks again over TCP, each message preceded by its two-byte length.
std::int32_t exchangeTcp(const sockaddr_in& to, const QByteArray& query, Clock::time_point deadline,
                         QByteArray* reply) {
    Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (s.fd() < 0) return errnoToDnsError(errno);
    if (const std::int32_t e = connectTcp(s.fd(), to, deadline)) return e;
    QByteArray framed;
    framed.append(static_cast<char>((query.size() >> 8) & 0xFF));
    framed.append(static_cast<char>(query.size() & 0xFF));
    framed.append(query);
    if (const std::int32_t e = sendAll(s.fd(), framed, deadline)) return e;
    QByteArray lengthBytes;
    if (const std::int32_t e = receiveExactly(s.fd(), 2, deadline, false, &lengthBytes)) return e;
    const qsizetype length = (static_cast<std::uint8_t>(lengthBytes[0]) << 8) |
                             static_cast<std::uint8_t>(lengthBytes[1]);
    QByteArray message;
    if (const std::int32_t e = receiveExactly(s.fd(), length, deadline, true, &message)) return e;
    const ReplyMatch match = MatchDnsReply(query, message);
    if (match != ReplyMatch::Answer && match != ReplyMatch::Truncated)
        return DnsError::MalformedReply;
    *reply = message;
    return 0;
}

}  // namespace

const DnsRecord* DnsRecordList::Item(int index) const {
    if (index < 1 || index > Count()) return nullptr;
    return &records_[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<const DnsResponse> DnsResolver::Query(const QString& name, int type, int cls) {
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(std::max(Timeout, 0));
    LastError = 0;
    if (ServerAddress == 0) {
        LastError = DnsError::AddressNotAvailable;
        return nullptr;
    }
    QByteArray query;
    const auto id = static_cast<std::uint16_t>(QRandomGenerator::system()->bounded(0x10000));
    if (const std::int32_t e = EncodeDnsQuery(name, type, cls, id, &query)) {
        LastError = e;
        return nullptr;
    }
    const sockaddr_in to = serverAddress(ServerAddress, ServerPort);
    QByteArray reply;
    bool truncated = false;
    std::int32_t error = exchangeUdp(to, query, start, deadline, &reply, &truncated);
    if (error == 0 && truncated) error = exchangeTcp(to, query, deadline, &reply);
    if (error == 0) {
        auto response = std::make_shared<DnsResponse>();
        error = DecodeDnsReply(reply, response.get());
        if (error == 0) return response;
    }
    LastError = error;
    return nullptr;
}

QList<DnsAddress> DnsResolver::SystemServers() {
    QList<DnsAddress> servers;
    QFile file(resolverConfigPath_);
    if (!file.open(QIODevice::ReadOnly)) return servers;
    // Bounded: a resolver configuration is a few lines.
    const QStringList entries = ResolverConfigNameServers(QString::fromUtf8(file.read(1 << 20)));
    for (const QString& entry : entries) {
        in_addr address{};
        if (::inet_pton(AF_INET, entry.toLatin1().constData(), &address) != 1) continue;
        if (address.s_addr != 0) servers.append(address.s_addr);
    }
    return servers;
}

}  // namespace uvv
