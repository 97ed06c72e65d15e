#include "tcpquery/core/FingerClient.h"

#include "net/errors/SocketErrors.h"
#include "platform/Addresses.h"
#include "shell/waits/Waits.h"
#include "tcpquery/core/QueryTexts.h"


#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace uvv {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Closes the socket on every path out of the exchange.
struct SocketCloser {
    int fd;
    ~SocketCloser() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

FingerQueryParts SplitFingerQuery(const QString& query) {
    const QString text = query.trimmed();
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at < 0) return {};
    FingerQueryParts parts{true, text.left(at).trimmed(), text.mid(at + 1).trimmed()};
    // "@host" asks for the user list (RFC 1288); "@" alone names no host to ask.
    if (at == 0 && parts.host.isEmpty()) return {};
    return parts;
}

int GetServicePort(const QString& service, const QString& protocol) {
    const QByteArray name = service.toLocal8Bit();
    const QByteArray proto = protocol.toLower().toLocal8Bit();
    servent entry{};
    servent* found = nullptr;
    char buffer[1024];
    if (::getservbyname_r(name.constData(), proto.constData(), &entry, buffer, sizeof buffer,
                          &found) == 0 &&
        found != nullptr)
        return found->s_port;
    // A name that starts with a number other than 0 is that port.
    qsizetype digits = 0;
    while (digits < service.size() && service.at(digits).isDigit()) ++digits;
    bool ok = false;
    const uint number = service.left(digits).toUInt(&ok);
    if (ok && number != 0 && number <= 65535) return htons(static_cast<std::uint16_t>(number));
    return -1;
}

std::uint16_t FingerPort() {
    const int port = GetServicePort(QStringLiteral("finger"), QStringLiteral("TCP"));
    return port < 0 ? std::uint16_t(79) : ntohs(static_cast<std::uint16_t>(port));
}

QCoro::Task<StreamConnection> ConnectStream(QHostAddress address, std::uint16_t port,
                                            std::chrono::milliseconds limit,
                                            const StopSignal* stop) {
    StreamConnection result;
    sockaddr_storage to{};
    const socklen_t toLength = SocketAddress(address, port, to);
    if (toLength == 0) {
        result.error = EAFNOSUPPORT;
        co_return result;
    }
    SocketCloser socket{::socket(to.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)};
    if (socket.fd < 0) {
        result.error = errno;
        result.noSocket = true;
        co_return result;
    }
    int error = 0;
    if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&to), toLength) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            const WaitEnd connected =
                co_await WaitForDescriptor(socket.fd, QSocketNotifier::Write, limit, stop);
            if (connected == WaitEnd::Stopped) {
                result.stopped = true;
                co_return result;
            }
            error = ETIMEDOUT;
            if (connected == WaitEnd::Ready) {
                socklen_t length = sizeof error;
                if (::getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
            }
        }
    }
    result.error = error;
    if (error == 0) std::swap(result.fd, socket.fd);
    co_return result;
}

QCoro::Task<FingerOutcome> FingerExchange(QList<QHostAddress> addresses, std::uint16_t port,
                                          QString user, FingerLimits limits,
                                          const StopSignal* stop) {
    using Clock = std::chrono::steady_clock;
    FingerOutcome outcome;
    // Each address in turn, until one takes the connection.
    StreamConnection connection;
    connection.error = EHOSTUNREACH;
    for (const QHostAddress& address : addresses) {
        connection = co_await ConnectStream(address, port,
                                            std::chrono::milliseconds(limits.connectMs), stop);
        if (connection.stopped) {
            outcome.stopped = true;
            co_return outcome;
        }
        if (connection.fd >= 0) break;
    }
    if (connection.fd < 0) {
        outcome.text = connection.noSocket
                           ? QStringLiteral("Cannot Create Socket.")
                           : QStringLiteral("Cannot Connect to Finger Server.") + kCrLf +
                                 GetSocketErrorText(SocketErrorCode(connection.error));
        co_return outcome;
    }
    const SocketCloser socket{connection.fd};
    const Clock::time_point started = Clock::now();
    const Clock::time_point end = started + std::chrono::milliseconds(limits.totalMs);
    Clock::time_point lastHeard = started;
    // How long the next wait may last: until the server has been silent too long, or the whole
    // exchange has taken its time.
    const auto nextWait = [&] {
        const Clock::time_point until =
            std::min(lastHeard + std::chrono::milliseconds(limits.silenceMs), end);
        const auto left = until - Clock::now();
        return left <= Clock::duration::zero()
                   ? std::chrono::milliseconds(0)
                   : std::chrono::ceil<std::chrono::milliseconds>(left);
    };

    // A request this short fits the socket's buffer at once.
    const QByteArray request = user.toUtf8() + "\r\n";
    if (::send(socket.fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL) !=
        request.size()) {
        const std::int32_t code = SocketErrorCode(errno);
        outcome.text = QStringLiteral("Cannot Send Request.") + kCrLf + QString::number(code) +
                       GetSocketErrorText(code);
        co_return outcome;
    }

    ReplyText text;
    qsizetype received = 0;
    char piece[4096];
    for (;;) {
        const ssize_t n = ::recv(socket.fd, piece, sizeof piece, MSG_DONTWAIT);
        if (n > 0) {
            lastHeard = Clock::now();
            const qsizetype keep = std::min<qsizetype>(n, limits.maxReplyBytes - received);
            outcome.text += text.append(QByteArray(piece, keep));
            received += keep;
            if (keep < n) {
                outcome.text += text.finish() + kCrLf +
                                QStringLiteral("Reply Cut After %1 Bytes.").arg(limits.maxReplyBytes);
                co_return outcome;
            }
            if (Clock::now() < end) continue;
        }
        if (n == 0) {
            outcome.text += text.finish();
            co_return outcome;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            const int failure = errno;
            outcome.text += text.finish() + kCrLf + GetSocketErrorText(SocketErrorCode(failure));
            co_return outcome;
        }
        if (Clock::now() >= end) {
            outcome.text += text.finish() + kCrLf +
                            QStringLiteral("No Complete Reply From The Finger Server Within %1 "
                                           "Seconds.")
                                .arg(limits.totalMs / 1000.0);
            co_return outcome;
        }
        const WaitEnd heard =
            co_await WaitForDescriptor(socket.fd, QSocketNotifier::Read, nextWait(), stop);
        if (heard == WaitEnd::Stopped) {
            outcome.text += text.finish();
            outcome.stopped = true;
            co_return outcome;
        }
        if (heard == WaitEnd::TimedOut && Clock::now() < end) {
            outcome.text += text.finish() + kCrLf +
                            QStringLiteral("No Reply From The Finger Server For %1 Seconds.")
                                .arg(limits.silenceMs / 1000.0);
            co_return outcome;
        }
    }
}

}  // namespace uvv
