#include "LinuxIcmpService.h"

#include "Addresses.h"
#include "IcmpEchoSocket.h"
#include "IcmpPackets.h"
#include "Icmpv6Packets.h"
#include "RawIcmpSocket.h"
#include "shell/waits/Wakeup.h"

#include <netinet/in.h>
#include <netinet/ip.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <optional>
#include <span>
#include <vector>

namespace uvv {

namespace {

using Clock = std::chrono::steady_clock;
using Family = IcmpService::Family;

constexpr std::uint8_t kDontFragmentFlag = 0x02;

constexpr std::int32_t kStatusSuccess = 0;
constexpr std::int32_t kStatusBufferTooSmall = 11001;
constexpr std::int32_t kStatusBadOption = 11007;
constexpr std::int32_t kStatusPacketTooBig = 11009;
constexpr std::int32_t kStatusTimedOut = 11010;
constexpr std::int32_t kStatusBadDestination = 11018;

std::span<const std::uint8_t> bytesOf(const QByteArray& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size())};
}

// Identifiers for raw sockets: distinct per handle within the process, seeded by the process id
// so that two running copies of the program are unlikely to meet.
std::uint16_t nextRawIdentifier() {
    static std::atomic<std::uint16_t> next{static_cast<std::uint16_t>(::getpid() * 7919u)};
    return next.fetch_add(1);
}

// Nanoseconds of the real-time clock, the clock the kernel stamps received packets with.
std::int64_t realtimeNanoseconds(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::int64_t realtimeNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return realtimeNanoseconds(now);
}

int addressFamily(Family family) { return family == QAbstractSocket::IPv6Protocol ? AF_INET6 : AF_INET; }

void setIntOption(int fd, int level, int name, int value) {
    ::setsockopt(fd, level, name, &value, sizeof value);
}

// Takes a request off its socket's list however the send ends.
class Registration {
public:
    Registration(IcmpEchoSocket& socket, PendingEcho& echo) : socket_(socket), echo_(echo) {
        socket_.add(echo_);
    }
    ~Registration() { socket_.remove(echo_); }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    IcmpEchoSocket& socket_;
    PendingEcho& echo_;
};

class LinuxEchoHandle : public EchoHandle {
public:
    // A handle on `socket` (its own, or the process's shared raw socket of the family) whose
    // requests carry `identifier`.
    LinuxEchoHandle(std::shared_ptr<IcmpEchoSocket> socket, std::uint16_t identifier)
        : socket_(std::move(socket)), identifier_(identifier) {}

    QCoro::Task<std::optional<EchoReply>> send(QHostAddress destination, QByteArray data,
                                               EchoRequestOptions options, int replyBufferSize,
                                               int timeoutMs, const StopSignal* stop) override;

private:
    Family family() const {
        return socket_->family() == AF_INET6 ? QAbstractSocket::IPv6Protocol
                                             : QAbstractSocket::IPv4Protocol;
    }
    void applyOptions(const EchoRequestOptions& options);

    std::shared_ptr<IcmpEchoSocket> socket_;
    std::uint16_t identifier_;    // host order
    std::uint16_t sequence_ = 0;  // host order
};

// The options hold for the packet sent right after them: a socket shared by several handles
// carries each request with its own.
void LinuxEchoHandle::applyOptions(const EchoRequestOptions& options) {
    const int fd = socket_->fd();
    const bool dontFragment = (options.Flags & kDontFragmentFlag) != 0;
    if (socket_->family() == AF_INET6) {
        setIntOption(fd, IPPROTO_IPV6, IPV6_UNICAST_HOPS, options.Ttl);
        setIntOption(fd, IPPROTO_IPV6, IPV6_TCLASS, options.Tos);
        setIntOption(fd, IPPROTO_IPV6, IPV6_DONTFRAG, dontFragment ? 1 : 0);
        return;
    }
    setIntOption(fd, IPPROTO_IP, IP_TTL, options.Ttl);
    setIntOption(fd, IPPROTO_IP, IP_TOS, options.Tos);
    setIntOption(fd, IPPROTO_IP, IP_MTU_DISCOVER, dontFragment ? IP_PMTUDISC_DO : IP_PMTUDISC_DONT);
}

QCoro::Task<std::optional<EchoReply>> LinuxEchoHandle::send(QHostAddress destination,
                                                            QByteArray data,
                                                            EchoRequestOptions options,
                                                            int replyBufferSize, int timeoutMs,
                                                            const StopSignal* stop) {
    EchoReply result;
    if (destination.protocol() != family()) result.Status = kStatusBadDestination;
    else if (options.Ttl == 0) result.Status = kStatusBadOption;
    else if (data.size() > LinuxIcmpService::maxPayload(family())) result.Status = kStatusPacketTooBig;
    else if (replyBufferSize < LinuxIcmpService::kReplyOverhead) result.Status = kStatusBufferTooSmall;
    if (result.Status != kStatusSuccess) co_return result;

    sockaddr_storage to{};
    const socklen_t toLength = SocketAddress(destination, 0, to);
    PendingEcho echo;
    echo.request = {identifier_, ++sequence_};
    echo.payload = bytesOf(data);
    if (socket_->family() == AF_INET6)
        std::memcpy(echo.destination6.data(),
                    reinterpret_cast<const sockaddr_in6*>(&to)->sin6_addr.s6_addr, 16);
    else
        echo.destination4 = reinterpret_cast<const sockaddr_in*>(&to)->sin_addr.s_addr;
    const std::vector<std::uint8_t> packet = socket_->family() == AF_INET6
                                                 ? BuildEcho6Request(echo.request, echo.payload)
                                                 : BuildEchoRequest(echo.request, echo.payload);

    Wakeup wait(stop);
    if (wait.woken()) co_return std::nullopt;  // stopped before anything was sent
    echo.wait = &wait;
    const Registration registered(*socket_, echo);
    applyOptions(options);
    const std::int64_t sentAt = realtimeNow();
    const Clock::time_point start = Clock::now();
    if (::sendto(socket_->fd(), packet.data(), packet.size(), MSG_DONTWAIT,
                 reinterpret_cast<const sockaddr*>(&to), toLength) < 0) {
        result.Status = IcmpStatusOfSystemError(errno);
        co_return result;
    }
    wait.setDeadline(std::chrono::milliseconds(std::max(timeoutMs, 0)));
    const WaitEnd end = co_await wait;
    if (!echo.answer) {
        if (end == WaitEnd::Stopped) co_return std::nullopt;
        result.Status = kStatusTimedOut;
        co_return result;
    }
    const IcmpAnswer& answer = *echo.answer;

    // The round trip from the send to the kernel's arrival stamp; the monotonic clock where
    // there is no stamp or the real-time clock was set in between.
    const std::chrono::nanoseconds monotonic = Clock::now() - start;
    std::chrono::nanoseconds elapsed = monotonic;
    if (answer.arrival) {
        const std::chrono::nanoseconds stamped(realtimeNanoseconds(*answer.arrival) - sentAt);
        if (stamped.count() >= 0 && stamped <= monotonic) elapsed = stamped;
    }
    result.Address = answer.from;
    result.RoundTripTime = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    result.RoundTripMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    if (answer.hopLimit) result.ReplyTtl = static_cast<std::uint8_t>(*answer.hopLimit);
    result.IcmpType = answer.type;
    result.IcmpCode = answer.code;
    if (answer.status == kStatusSuccess &&
        answer.dataSize > replyBufferSize - LinuxIcmpService::kReplyOverhead) {
        result.Status = kStatusBufferTooSmall;
        co_return result;
    }
    result.DataSize = answer.dataSize;
    result.Status = answer.status;
    co_return result;
}

// A datagram socket of the family; binding picks the identifier the kernel puts into every
// request of the socket.
std::unique_ptr<EchoHandle> openDatagram(int family, int& error) {
    const int protocol = family == AF_INET6 ? int(IPPROTO_ICMPV6) : int(IPPROTO_ICMP);
    const int fd = ::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, protocol);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    sockaddr_storage local{};
    local.ss_family = static_cast<sa_family_t>(family);
    socklen_t length = family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), length) < 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) < 0) {
        error = errno;
        ::close(fd);
        return nullptr;
    }
    const std::uint16_t port = family == AF_INET6
                                   ? reinterpret_cast<const sockaddr_in6*>(&local)->sin6_port
                                   : reinterpret_cast<const sockaddr_in*>(&local)->sin_port;
    auto socket = std::make_shared<IcmpEchoSocket>(fd, family, IcmpEchoSocket::Kind::Datagram);
    return std::make_unique<LinuxEchoHandle>(std::move(socket), ntohs(port));
}

std::unique_ptr<EchoHandle> openRaw(int family, int& error) {
    const int fd = OpenRawIcmpSocket(family);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    auto socket = std::make_shared<IcmpEchoSocket>(fd, family, IcmpEchoSocket::Kind::Raw);
    return std::make_unique<LinuxEchoHandle>(std::move(socket), nextRawIdentifier());
}

QString programPath() {
    char path[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? QString::fromLocal8Bit(path, n) : QStringLiteral("<program>");
}

QString refusal(const char* what, int error) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(error)));
}

}  // namespace

std::unique_ptr<EchoHandle> LinuxIcmpService::open(Family family) {
    if (family != QAbstractSocket::IPv4Protocol && family != QAbstractSocket::IPv6Protocol) {
        std::lock_guard lock(mutex_);
        reason_ = QStringLiteral("Echo requests go to IPv4 or IPv6 addresses only.");
        return nullptr;
    }
    const int af = addressFamily(family);
    int datagramError = 0;
    int rawError = 0;
    std::unique_ptr<EchoHandle> handle;
    SocketKind opened = SocketKind::Automatic;
    if (kind_ != SocketKind::Raw) {
        handle = openDatagram(af, datagramError);
        if (handle) opened = SocketKind::Datagram;
    }
    if (!handle && kind_ != SocketKind::Datagram) {
        const std::shared_ptr<IcmpEchoSocket>& shared =
            af == AF_INET6 ? sharedRaw_.ipv6 : sharedRaw_.ipv4;
        if (shared) handle = std::make_unique<LinuxEchoHandle>(shared, nextRawIdentifier());
        else handle = openRaw(af, rawError);
        if (handle) opened = SocketKind::Raw;
    }
    std::lock_guard lock(mutex_);
    if (handle) {
        lastKind_ = opened;
        reason_.clear();
        return handle;
    }
    const bool v6 = af == AF_INET6;
    QString refused;
    if (datagramError != 0) refused += refusal(v6 ? "ICMPv6 ping socket" : "ping socket", datagramError);
    if (rawError != 0) {
        if (!refused.isEmpty()) refused += QStringLiteral("; ");
        refused += refusal(v6 ? "ICMPv6 raw socket" : "raw socket", rawError);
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
