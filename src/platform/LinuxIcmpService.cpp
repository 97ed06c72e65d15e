#include "LinuxIcmpService.h"

#include "DatagramErrors.h"
#include "IcmpPackets.h"
#include "RawIcmpSocket.h"
#include "shell/waits/Wakeup.h"

#include <arpa/inet.h>
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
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

std::span<const std::uint8_t> bytesOf(const QByteArray& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size())};
}

// Identifiers for raw sockets: distinct per handle within the process, seeded by the process id
// so that two running copies of the program are unlikely to meet.
std::uint16_t nextRawIdentifier() {
    static std::atomic<std::uint16_t> next{static_cast<std::uint16_t>(::getpid() * 7919u)};
    return next.fetch_add(1);
}

// Packets read from the socket per wake-up at most, so that a flood of foreign packets leaves the
// window answering between reads.
constexpr int kReadsPerWake = 64;

// Nanoseconds of the real-time clock, the clock the kernel stamps received packets with.
std::int64_t realtimeNanoseconds(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::int64_t realtimeNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return realtimeNanoseconds(now);
}

// A packet that answers the request, and when it arrived (the kernel's stamp, if it gave one).
struct Answer {
    EchoPacketOutcome outcome;
    std::optional<timespec> arrival;
};

class LinuxEchoHandle : public EchoHandle {
public:
    // A handle on its own socket `fd`, or on the process's shared raw socket when `shared` is set
    // (then `fd` is its descriptor and stays open after the handle).
    LinuxEchoHandle(int fd, bool raw, std::uint16_t identifier,
                    std::shared_ptr<SharedRawIcmpSocket> shared = nullptr)
        : fd_(fd), raw_(raw), identifier_(identifier), shared_(std::move(shared)),
          buffer_(65536 + 1024) {
        // Replies carry the kernel's arrival time, so that the round trip does not include the
        // time the window took to get to them.
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    }
    ~LinuxEchoHandle() override {
        if (!shared_) ::close(fd_);
    }

    LinuxEchoHandle(const LinuxEchoHandle&) = delete;
    LinuxEchoHandle& operator=(const LinuxEchoHandle&) = delete;

    QCoro::Task<std::optional<EchoReply>> send(std::uint32_t destination, QByteArray data,
                                               EchoRequestOptions options, int replyBufferSize,
                                               int timeoutMs, const StopSignal* stop) override;
    std::int64_t lastRoundTripNanoseconds() const override { return lastRoundTrip_.count(); }

private:
    void applyOptions(const EchoRequestOptions& options);
    void discardPending();
    // Reads what is queued, up to kReadsPerWake packets, until one answers the request. Sets
    // `more` when it stopped with packets possibly still queued.
    std::optional<Answer> readQueued(std::uint32_t destination, const QByteArray& data, bool& more);
    // One queued error or packet: false when neither was queued.
    bool readOne(std::uint32_t destination, const QByteArray& data, std::optional<Answer>& answer);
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
    for (int n = 0; n < 4096; ++n) {
        iovec iov{buffer_.data(), buffer_.size()};
        msghdr msg{};
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        if (::recvmsg(fd_, &msg, MSG_ERRQUEUE | MSG_DONTWAIT) < 0) break;
    }
    for (int n = 0; n < 4096; ++n)
        if (::recv(fd_, buffer_.data(), buffer_.size(), MSG_DONTWAIT) < 0 && errno != EINTR) break;
    int pending = 0;
    socklen_t length = sizeof pending;
    ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &pending, &length);
}

bool LinuxEchoHandle::readOne(std::uint32_t destination, const QByteArray& data,
                              std::optional<Answer>& answer) {
    if (!raw_) {
        // ICMP errors for a ping socket wait in its error queue.
        ErrorQueueRecord record;
        if (record.take(fd_, buffer_)) {
            // The error also leaves a pending socket error; reading it keeps the socket from
            // reporting it again.
            int pending = 0;
            socklen_t length = sizeof pending;
            ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &pending, &length);
            const std::span<const std::uint8_t> quoted(buffer_.data(), record.length());
            std::optional<std::uint32_t> destinationOfError;
            if (const auto original = record.destination())
                destinationOfError = original->sin_addr.s_addr;
            const auto errors = record.errors();
            if (!errors.empty())
                if (const auto outcome = DecodeQueuedError(quoted, errors.front(),
                                                           destinationOfError, destination,
                                                           request()))
                    answer = Answer{*outcome, record.arrival()};
            return true;
        }
    }
    sockaddr_in from{};
    alignas(cmsghdr) char control[256];
    iovec iov{buffer_.data(), buffer_.size()};
    msghdr msg{};
    msg.msg_name = &from;
    msg.msg_namelen = sizeof from;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    const ssize_t received = ::recvmsg(fd_, &msg, MSG_DONTWAIT | MSG_TRUNC);
    if (received < 0) return errno == EINTR;
    if (static_cast<std::size_t>(received) > buffer_.size()) return true;  // cut: not ours
    const std::span<const std::uint8_t> packet(buffer_.data(), static_cast<std::size_t>(received));
    const std::optional<EchoPacketOutcome> outcome =
        raw_ ? DecodeRawPacket(packet, destination, request(), bytesOf(data))
             : DecodeDatagramReply(packet, from.sin_addr.s_addr, request(), bytesOf(data));
    if (outcome) answer = Answer{*outcome, ControlTimestamp(msg)};
    return true;
}

std::optional<Answer> LinuxEchoHandle::readQueued(std::uint32_t destination, const QByteArray& data,
                                                  bool& more) {
    more = false;
    for (int n = 0; n < kReadsPerWake; ++n) {
        std::optional<Answer> answer;
        if (!readOne(destination, data, answer)) return std::nullopt;
        if (answer) return answer;
    }
    more = true;
    return std::nullopt;
}

QCoro::Task<std::optional<EchoReply>> LinuxEchoHandle::send(std::uint32_t destination,
                                                            QByteArray data,
                                                            EchoRequestOptions options,
                                                            int replyBufferSize, int timeoutMs,
                                                            const StopSignal* stop) {
    EchoReply result;
    if (options.Ttl == 0) result.Status = kStatusBadOption;
    else if (data.size() > LinuxIcmpService::kMaxPayload) result.Status = kStatusPacketTooBig;
    else if (replyBufferSize < LinuxIcmpService::kReplyOverhead) result.Status = kStatusBufferTooSmall;
    if (result.Status != kStatusSuccess) co_return result;

    applyOptions(options);
    discardPending();
    ++sequence_;
    const std::vector<std::uint8_t> packet = BuildEchoRequest(request(), bytesOf(data));

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = destination;
    const std::int64_t sentAt = realtimeNow();
    const Clock::time_point start = Clock::now();
    if (::sendto(fd_, packet.data(), packet.size(), MSG_DONTWAIT,
                 reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0) {
        result.Status = IcmpStatusOfSystemError(errno);
        co_return result;
    }

    const Clock::time_point deadline = start + std::chrono::milliseconds(std::max(timeoutMs, 0));
    std::optional<Answer> answer;
    for (;;) {
        bool more = false;
        answer = readQueued(destination, data, more);
        if (answer) break;
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            result.Status = kStatusTimedOut;
            co_return result;
        }
        Wakeup wait(stop);
        if (more) {
            // Packets are still queued: read on once the window has had its turn.
            wait.setDeadline(std::chrono::milliseconds(0));
        } else {
            wait.setDeadline(std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
            wait.onDescriptor(fd_, QSocketNotifier::Read);
        }
        const WaitEnd end = co_await wait;
        if (end == WaitEnd::Stopped) co_return std::nullopt;
    }

    // The round trip from the send to the kernel's arrival stamp; the monotonic clock where
    // there is no stamp or the real-time clock was set in between.
    const std::chrono::nanoseconds monotonic = Clock::now() - start;
    std::chrono::nanoseconds elapsed = monotonic;
    if (answer->arrival) {
        const std::chrono::nanoseconds stamped(realtimeNanoseconds(*answer->arrival) - sentAt);
        if (stamped.count() >= 0 && stamped <= monotonic) elapsed = stamped;
    }
    lastRoundTrip_ = elapsed;
    std::memcpy(result.Address.data(), &answer->outcome.from, 4);
    result.RoundTripTime = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    if (answer->outcome.status == kStatusSuccess &&
        answer->outcome.dataSize > replyBufferSize - LinuxIcmpService::kReplyOverhead) {
        result.Status = kStatusBufferTooSmall;
        co_return result;
    }
    result.DataSize = answer->outcome.dataSize;
    result.Status = answer->outcome.status;
    co_return result;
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
