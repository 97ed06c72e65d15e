#include "LinuxIcmpService.h"

#include "DatagramErrors.h"
#include "IcmpPackets.h"
#include "RawIcmpSocket.h"

#include <arpa/inet.h>
#include <linux/errqueue.h>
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
#include <span>
#include <vector>

namespace uvv {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kDontFragmentFlag = 0x02;

constexpr std::int32_t kStatusSuccess = 0;
constexpr std::int32_t kStatusBufferTooSmall = 11001;
constexpr std::int32_t kStatusBadOption = 11007;
constexpr std::int32_t kStatusPacketTooBig = 11009;
constexpr std::int32_t kStatusTimedOut = 11010;
constexpr std::int32_t kStatusGeneralFailure = 11050;

std::span<const std::uint8_t> bytesOf(const QByteArray& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size())};
}

// Identifiers for raw sockets: distinct per handle within the process, seeded by the process id
// so that two running copies of the program are unlikely to meet.
std::uint16_t nextRawIdentifier() {
    static std::atomic<std::uint16_t> next{static_cast<std::uint16_t>(::getpid() * 7919u)};
    return next.fetch_add(1);
}

class LinuxEchoHandle : public EchoHandle {
public:
    // A handle on its own socket `fd`, or on the process's shared raw socket when `shared` is set
    // (then `fd` is its descriptor and stays open after the handle).
    LinuxEchoHandle(int fd, bool raw, std::uint16_t identifier,
                    std::shared_ptr<SharedRawIcmpSocket> shared = nullptr)
        : fd_(fd), raw_(raw), identifier_(identifier), shared_(std::move(shared)),
          buffer_(65536 + 1024) {}
    ~LinuxEchoHandle() override {
        if (!shared_) ::close(fd_);
    }

    LinuxEchoHandle(const LinuxEchoHandle&) = delete;
    LinuxEchoHandle& operator=(const LinuxEchoHandle&) = delete;

    void send(std::uint32_t destination, const QByteArray& data, const EchoRequestOptions& options,
              EchoReply& reply, int replyBufferSize, int timeoutMs) override;
    std::int64_t lastRoundTripNanoseconds() const override { return lastRoundTrip_.count(); }

private:
    void sendOnSocket(std::uint32_t destination, const QByteArray& data,
                      const EchoRequestOptions& options, EchoReply& reply, int replyBufferSize,
                      int timeoutMs);
    void applyOptions(const EchoRequestOptions& options);
    void discardPending();
    std::optional<EchoPacketOutcome> readReply(std::uint32_t destination, const QByteArray& data);
    std::optional<EchoPacketOutcome> readError(std::uint32_t destination);
    EchoRequestId request() const { return {identifier_, sequence_}; }

    int fd_;
    bool raw_;
    std::uint16_t identifier_;    // host order
    std::uint16_t sequence_ = 0;  // host order
    std::shared_ptr<SharedRawIcmpSocket> shared_;
    std::vector<std::uint8_t> buffer_;
    std::chrono::nanoseconds lastRoundTrip_{0};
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

std::optional<EchoPacketOutcome> LinuxEchoHandle::readReply(std::uint32_t destination,
                                                            const QByteArray& data) {
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t received = ::recvfrom(fd_, buffer_.data(), buffer_.size(), MSG_DONTWAIT | MSG_TRUNC,
                                        reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (received < 0 || static_cast<std::size_t>(received) > buffer_.size()) return std::nullopt;
    const std::span<const std::uint8_t> packet(buffer_.data(), static_cast<std::size_t>(received));
    if (raw_) return DecodeRawPacket(packet, destination, request(), bytesOf(data));
    return DecodeDatagramReply(packet, from.sin_addr.s_addr, request(), bytesOf(data));
}

std::optional<EchoPacketOutcome> LinuxEchoHandle::readError(std::uint32_t destination) {
    ErrorQueueRecord record;
    if (!record.take(fd_, buffer_)) return std::nullopt;
    const std::span<const std::uint8_t> quoted(buffer_.data(), record.length());
    std::optional<std::uint32_t> destinationOfError;
    if (const auto original = record.destination()) destinationOfError = original->sin_addr.s_addr;
    const auto errors = record.errors();
    if (errors.empty()) return std::nullopt;
    return DecodeQueuedError(quoted, errors.front(), destinationOfError, destination, request());
}

void LinuxEchoHandle::send(std::uint32_t destination, const QByteArray& data,
                           const EchoRequestOptions& options, EchoReply& reply,
                           int replyBufferSize, int timeoutMs) {
    if (!shared_) return sendOnSocket(destination, data, options, reply, replyBufferSize, timeoutMs);
    // Handles on the shared raw socket take turns, so that none reads away another's answer.
    std::lock_guard turn(shared_->turn());
    sendOnSocket(destination, data, options, reply, replyBufferSize, timeoutMs);
}

void LinuxEchoHandle::sendOnSocket(std::uint32_t destination, const QByteArray& data,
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
    const std::vector<std::uint8_t> packet = BuildEchoRequest(request(), bytesOf(data));

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = destination;
    const Clock::time_point start = Clock::now();
    if (::sendto(fd_, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                 sizeof to) < 0)
        return finish(IcmpStatusOfSystemError(errno));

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
        std::optional<EchoPacketOutcome> outcome;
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
        lastRoundTrip_ = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start);
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(lastRoundTrip_);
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
    return std::make_unique<LinuxEchoHandle>(fd, false, ntohs(local.sin_port));
}

std::unique_ptr<EchoHandle> openRaw(int& error) {
    const int fd = OpenRawIcmpSocket();
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    return std::make_unique<LinuxEchoHandle>(fd, true, nextRawIdentifier());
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
        if (sharedRaw_)
            handle = std::make_unique<LinuxEchoHandle>(sharedRaw_->fd(), true, nextRawIdentifier(),
                                                       sharedRaw_);
        else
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
    reason_ = unavailableNotice(refused, programPath());
    return nullptr;
}

QString LinuxIcmpService::unavailableNotice(const QString& refused, const QString& program) {
    return QStringLiteral(
               "ICMP echo requests are not allowed for this user (%1).\n"
               "To allow them, an administrator can either let your group use ping sockets:\n"
               "    sysctl -w net.ipv4.ping_group_range=\"0 2147483647\"\n"
               "(add the setting to /etc/sysctl.d/ to keep it), or grant this program raw sockets "
               "as a permitted capability, which it uses only to open its socket (the install "
               "option UVV_SETCAP does this):\n"
               "    setcap cap_net_raw+p %2")
        .arg(refused, program);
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
