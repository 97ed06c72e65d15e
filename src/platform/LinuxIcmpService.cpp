#include "LinuxIcmpService.h"

#include "net/errors/SocketErrors.h"

#include <arpa/inet.h>
#include <linux/errqueue.h>
#include <linux/icmp.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <vector>

namespace uvv {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kEchoReply = 0;
constexpr std::uint8_t kDestinationUnreachable = 3;
constexpr std::uint8_t kSourceQuench = 4;
constexpr std::uint8_t kEchoRequest = 8;
constexpr std::uint8_t kTimeExceeded = 11;
constexpr std::uint8_t kParameterProblem = 12;
constexpr std::uint8_t kDontFragmentFlag = 0x02;

constexpr std::int32_t kStatusSuccess = 0;
constexpr std::int32_t kStatusBufferTooSmall = 11001;
constexpr std::int32_t kStatusNetUnreachable = 11002;
constexpr std::int32_t kStatusHostUnreachable = 11003;
constexpr std::int32_t kStatusProtocolUnreachable = 11004;
constexpr std::int32_t kStatusPortUnreachable = 11005;
constexpr std::int32_t kStatusNoResources = 11006;
constexpr std::int32_t kStatusBadOption = 11007;
constexpr std::int32_t kStatusPacketTooBig = 11009;
constexpr std::int32_t kStatusTimedOut = 11010;
constexpr std::int32_t kStatusBadRequest = 11011;
constexpr std::int32_t kStatusBadRoute = 11012;
constexpr std::int32_t kStatusTtlExpiredTransit = 11013;
constexpr std::int32_t kStatusTtlExpiredReassembly = 11014;
constexpr std::int32_t kStatusParameterProblem = 11015;
constexpr std::int32_t kStatusSourceQuench = 11016;
constexpr std::int32_t kStatusBadDestination = 11018;
constexpr std::int32_t kStatusGeneralFailure = 11050;

// Internet checksum (RFC 1071) of the bytes.
std::uint16_t internetChecksum(const std::uint8_t* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2) sum += (std::uint32_t(data[i]) << 8) | data[i + 1];
    if (size % 2 != 0) sum += std::uint32_t(data[size - 1]) << 8;
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return htons(static_cast<std::uint16_t>(~sum & 0xFFFF));
}

// Status of an ICMP error message, or nothing for a type that does not end an exchange.
std::optional<std::int32_t> statusOfError(std::uint8_t type, std::uint8_t code) {
    switch (type) {
        case kDestinationUnreachable:
            switch (code) {
                case 0: case 6: case 9: case 11: return kStatusNetUnreachable;
                case 2: return kStatusProtocolUnreachable;
                case 3: return kStatusPortUnreachable;
                case 4: return kStatusPacketTooBig;
                case 5: return kStatusBadRoute;
                default: return kStatusHostUnreachable;
            }
        case kTimeExceeded:
            return code == 1 ? kStatusTtlExpiredReassembly : kStatusTtlExpiredTransit;
        case kParameterProblem: return kStatusParameterProblem;
        case kSourceQuench: return kStatusSourceQuench;
        default: return std::nullopt;
    }
}

// The echo status of a failed send: the system error's socket code, then its ICMP status.
std::int32_t statusOfErrno(int error) {
    switch (SocketErrorCode(error)) {
        case 10040: return kStatusPacketTooBig;                 // message too long
        case 10050: case 10051: return kStatusNetUnreachable;   // network down or unreachable
        case 10064: case 10065: return kStatusHostUnreachable;  // host down or unreachable
        case 10055: return kStatusNoResources;                  // no buffer space
        case 10013: return kStatusBadDestination;               // permission denied
        case 10022: return kStatusBadRequest;                   // invalid argument
        default: return kStatusGeneralFailure;
    }
}

// Identifiers for raw sockets: distinct per handle within the process, seeded by the process id
// so that two running copies of the program are unlikely to meet.
std::uint16_t nextRawIdentifier() {
    static std::atomic<std::uint16_t> next{static_cast<std::uint16_t>(::getpid() * 7919u)};
    return next.fetch_add(1);
}

struct Outcome {
    std::int32_t status = kStatusTimedOut;
    std::uint32_t from = 0;  // network order
    std::uint16_t dataSize = 0;
};

class LinuxEchoHandle : public EchoHandle {
public:
    // `identifier` in network byte order, as it stands in the packet.
    LinuxEchoHandle(int fd, bool raw, std::uint16_t identifier)
        : fd_(fd), raw_(raw), identifier_(identifier), buffer_(65536 + 1024) {}
    ~LinuxEchoHandle() override { ::close(fd_); }

    LinuxEchoHandle(const LinuxEchoHandle&) = delete;
    LinuxEchoHandle& operator=(const LinuxEchoHandle&) = delete;

    void send(std::uint32_t destination, const QByteArray& data, const EchoRequestOptions& options,
              EchoReply& reply, int replyBufferSize, int timeoutMs) override;

private:
    void applyOptions(const EchoRequestOptions& options);
    void discardPending();
    std::optional<Outcome> readReply(std::uint32_t destination, const QByteArray& data);
    std::optional<Outcome> readError(std::uint32_t destination);
    bool quotesOurRequest(const std::uint8_t* icmp, std::size_t size) const;

    int fd_;
    bool raw_;
    std::uint16_t identifier_;
    std::uint16_t sequence_ = 0;  // host order
    std::vector<std::uint8_t> buffer_;
};

void LinuxEchoHandle::applyOptions(const EchoRequestOptions& options) {
    const int ttl = options.Ttl;
    const int tos = options.Tos;
    const int pmtu = (options.Flags & kDontFragmentFlag) ? IP_PMTUDISC_DO : IP_PMTUDISC_DONT;
    ::setsockopt(fd_, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
    ::setsockopt(fd_, IPPROTO_IP, IP_TOS, &tos, sizeof tos);
    ::setsockopt(fd_, IPPROTO_IP, IP_MTU_DISCOVER, &pmtu, sizeof pmtu);
}

// Answers and errors of earlier requests on this handle must not be taken for the next one.
void LinuxEchoHandle::discardPending() {
    char control[512];
    for (;;) {
        iovec iov{buffer_.data(), buffer_.size()};
        msghdr msg{};
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        if (::recvmsg(fd_, &msg, MSG_ERRQUEUE | MSG_DONTWAIT) < 0) break;
    }
    while (::recv(fd_, buffer_.data(), buffer_.size(), MSG_DONTWAIT) >= 0 || errno == EINTR) {
    }
    int pending = 0;
    socklen_t length = sizeof pending;
    ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &pending, &length);
}

// True when the quoted ICMP header is our echo request (identifier and sequence).
bool LinuxEchoHandle::quotesOurRequest(const std::uint8_t* icmp, std::size_t size) const {
    if (size < 8 || icmp[0] != kEchoRequest) return false;
    std::uint16_t id = 0;
    std::uint16_t seq = 0;
    std::memcpy(&id, icmp + 4, 2);
    std::memcpy(&seq, icmp + 6, 2);
    return id == identifier_ && ntohs(seq) == sequence_;
}

std::optional<Outcome> LinuxEchoHandle::readReply(std::uint32_t destination,
                                                  const QByteArray& data) {
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t received = ::recvfrom(fd_, buffer_.data(), buffer_.size(), MSG_DONTWAIT | MSG_TRUNC,
                                        reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (received < 0 || static_cast<std::size_t>(received) > buffer_.size()) return std::nullopt;
    const std::uint8_t* icmp = buffer_.data();
    std::size_t size = static_cast<std::size_t>(received);
    std::uint32_t source = from.sin_addr.s_addr;
    if (raw_) {
        // A raw socket sees every ICMP packet of the machine, IP header first.
        if (size < 20 || (icmp[0] >> 4) != 4) return std::nullopt;
        const std::size_t headerLength = std::size_t(icmp[0] & 0x0F) * 4;
        const std::size_t totalLength = (std::size_t(icmp[2]) << 8) | icmp[3];
        if (headerLength < 20 || size < headerLength + 8 || totalLength > size ||
            totalLength < headerLength + 8)
            return std::nullopt;
        std::memcpy(&source, icmp + 12, 4);
        icmp += headerLength;
        size = totalLength - headerLength;
        if (internetChecksum(icmp, size) != 0) return std::nullopt;
    } else if (size < 8) {
        return std::nullopt;
    }

    if (icmp[0] == kEchoReply) {
        std::uint16_t id = 0;
        std::uint16_t seq = 0;
        std::memcpy(&id, icmp + 4, 2);
        std::memcpy(&seq, icmp + 6, 2);
        if (icmp[1] != 0 || id != identifier_ || ntohs(seq) != sequence_) return std::nullopt;
        const std::size_t payload = size - 8;
        if (payload != static_cast<std::size_t>(data.size()) ||
            std::memcmp(icmp + 8, data.constData(), payload) != 0)
            return std::nullopt;
        return Outcome{kStatusSuccess, source, static_cast<std::uint16_t>(payload)};
    }
    if (!raw_) return std::nullopt;
    const std::optional<std::int32_t> status = statusOfError(icmp[0], icmp[1]);
    if (!status) return std::nullopt;
    // The error quotes the IP header and the first 8 bytes of the packet that caused it.
    const std::uint8_t* quoted = icmp + 8;
    const std::size_t quotedSize = size - 8;
    if (quotedSize < 20 || (quoted[0] >> 4) != 4) return std::nullopt;
    const std::size_t quotedHeader = std::size_t(quoted[0] & 0x0F) * 4;
    if (quotedHeader < 20 || quotedSize < quotedHeader + 8) return std::nullopt;
    std::uint32_t quotedDestination = 0;
    std::memcpy(&quotedDestination, quoted + 16, 4);
    if (quoted[9] != IPPROTO_ICMP || quotedDestination != destination ||
        !quotesOurRequest(quoted + quotedHeader, quotedSize - quotedHeader))
        return std::nullopt;
    return Outcome{*status, source, 0};
}

std::optional<Outcome> LinuxEchoHandle::readError(std::uint32_t destination) {
    sockaddr_in original{};
    alignas(cmsghdr) char control[512];
    iovec iov{buffer_.data(), buffer_.size()};
    msghdr msg{};
    msg.msg_name = &original;
    msg.msg_namelen = sizeof original;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    const ssize_t received = ::recvmsg(fd_, &msg, MSG_ERRQUEUE | MSG_DONTWAIT);
    if (received < 0) return std::nullopt;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c != nullptr; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != SOL_IP || c->cmsg_type != IP_RECVERR) continue;
        sock_extended_err error{};
        std::memcpy(&error, CMSG_DATA(c), sizeof error);
        // The data is the echo request the error is about.
        if (!quotesOurRequest(buffer_.data(), static_cast<std::size_t>(received))) return std::nullopt;
        if (msg.msg_namelen >= sizeof original && original.sin_addr.s_addr != destination)
            return std::nullopt;
        if (error.ee_origin == SO_EE_ORIGIN_LOCAL) return Outcome{statusOfErrno(int(error.ee_errno)), 0, 0};
        if (error.ee_origin != SO_EE_ORIGIN_ICMP) return std::nullopt;
        const std::optional<std::int32_t> status = statusOfError(error.ee_type, error.ee_code);
        if (!status) return std::nullopt;
        sockaddr_in offender{};
        const auto* offenderAddress =
            reinterpret_cast<const unsigned char*>(CMSG_DATA(c)) + sizeof(sock_extended_err);
        std::memcpy(&offender, offenderAddress, sizeof offender);
        const std::uint32_t from = offender.sin_family == AF_INET ? offender.sin_addr.s_addr : 0;
        return Outcome{*status, from, 0};
    }
    return std::nullopt;
}

void LinuxEchoHandle::send(std::uint32_t destination, const QByteArray& data,
                           const EchoRequestOptions& options, EchoReply& reply,
                           int replyBufferSize, int timeoutMs) {
    EchoReply result;
    auto finish = [&](std::int32_t status) {
        result.Status = status;
        reply = result;
    };
    if (options.Ttl == 0) return finish(kStatusBadOption);
    if (data.size() > LinuxIcmpService::kMaxPayload) return finish(kStatusPacketTooBig);
    if (replyBufferSize < LinuxIcmpService::kReplyOverhead) return finish(kStatusBufferTooSmall);

    applyOptions(options);
    discardPending();
    ++sequence_;
    std::vector<std::uint8_t> packet(8 + static_cast<std::size_t>(data.size()));
    packet[0] = kEchoRequest;
    std::memcpy(packet.data() + 4, &identifier_, 2);
    const std::uint16_t sequence = htons(sequence_);
    std::memcpy(packet.data() + 6, &sequence, 2);
    if (!data.isEmpty()) std::memcpy(packet.data() + 8, data.constData(), std::size_t(data.size()));
    const std::uint16_t sum = internetChecksum(packet.data(), packet.size());
    std::memcpy(packet.data() + 2, &sum, 2);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = destination;
    const Clock::time_point start = Clock::now();
    if (::sendto(fd_, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                 sizeof to) < 0)
        return finish(statusOfErrno(errno));

    const Clock::time_point deadline = start + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline) return finish(kStatusTimedOut);
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now);
        timespec wait{static_cast<time_t>(left.count() / 1000000000),
                      static_cast<long>(left.count() % 1000000000)};
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::ppoll(&p, 1, &wait, nullptr);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return finish(kStatusGeneralFailure);
        }
        if (ready == 0) continue;  // the deadline check ends the wait
        std::optional<Outcome> outcome;
        if ((p.revents & POLLERR) && !raw_) outcome = readError(destination);
        if (!outcome && (p.revents & POLLIN)) outcome = readReply(destination, data);
        if (p.revents & POLLERR) {
            // ICMP errors also leave a pending socket error; clear it so that the wait does not
            // wake up for it again (the error itself was read above, from the queue or as a
            // packet).
            int pending = 0;
            socklen_t length = sizeof pending;
            ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &pending, &length);
        }
        if (!outcome) continue;
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        std::memcpy(result.Address.data(), &outcome->from, 4);
        result.RoundTripTime = static_cast<std::uint32_t>(elapsed.count());
        if (outcome->status == kStatusSuccess &&
            outcome->dataSize > replyBufferSize - LinuxIcmpService::kReplyOverhead)
            return finish(kStatusBufferTooSmall);
        result.DataSize = outcome->dataSize;
        return finish(outcome->status);
    }
}

std::unique_ptr<EchoHandle> openDatagram(int& error) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    const int on = 1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    socklen_t length = sizeof local;
    // Binding picks the identifier the kernel puts into every request of this socket.
    if (::setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on) < 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) < 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) < 0) {
        error = errno;
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<LinuxEchoHandle>(fd, false, local.sin_port);
}

std::unique_ptr<EchoHandle> openRaw(int& error) {
    const int fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    // Only the message types that can answer an echo request reach the socket.
    icmp_filter filter{};
    filter.data = ~((1u << kEchoReply) | (1u << kDestinationUnreachable) | (1u << kSourceQuench) |
                    (1u << kTimeExceeded) | (1u << kParameterProblem));
    ::setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
    return std::make_unique<LinuxEchoHandle>(fd, true, htons(nextRawIdentifier()));
}

QString programPath() {
    char path[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? QString::fromLocal8Bit(path, n) : QStringLiteral("<program>");
}

}  // namespace

std::unique_ptr<EchoHandle> LinuxIcmpService::open() {
    int datagramError = 0;
    int rawError = 0;
    std::unique_ptr<EchoHandle> handle;
    SocketKind opened = SocketKind::Automatic;
    if (kind_ != SocketKind::Raw) {
        handle = openDatagram(datagramError);
        if (handle) opened = SocketKind::Datagram;
    }
    if (!handle && kind_ != SocketKind::Datagram) {
        handle = openRaw(rawError);
        if (handle) opened = SocketKind::Raw;
    }
    std::lock_guard lock(mutex_);
    if (handle) {
        lastKind_ = opened;
        reason_.clear();
        return handle;
    }
    QString refused;
    if (datagramError != 0)
        refused += QStringLiteral("ping socket: %1").arg(QString::fromLocal8Bit(std::strerror(datagramError)));
    if (rawError != 0) {
        if (!refused.isEmpty()) refused += QStringLiteral("; ");
        refused += QStringLiteral("raw socket: %1").arg(QString::fromLocal8Bit(std::strerror(rawError)));
    }
    reason_ = QStringLiteral(
                  "ICMP echo requests are not allowed for this user (%1).\n"
                  "To allow them, an administrator can either let your group use ping sockets:\n"
                  "    sysctl -w net.ipv4.ping_group_range=\"0 2147483647\"\n"
                  "(add the setting to /etc/sysctl.d/ to keep it), or grant this program raw "
                  "sockets:\n"
                  "    setcap cap_net_raw+ep %2")
                  .arg(refused, programPath());
    return nullptr;
}

QString LinuxIcmpService::unavailableReason() const {
    std::lock_guard lock(mutex_);
    return reason_;
}

LinuxIcmpService::SocketKind LinuxIcmpService::lastOpenedKind() const {
    std::lock_guard lock(mutex_);
    return lastKind_;
}

}  // namespace uvv
