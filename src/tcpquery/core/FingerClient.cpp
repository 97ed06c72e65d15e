#include "tcpquery/core/FingerClient.h"

#include "net/errors/SocketErrors.h"
#include "tcpquery/core/QueryTexts.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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
    if (at <= 0) return {};
    return {true, text.left(at).trimmed(), text.mid(at + 1).trimmed()};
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

QString FingerExchange(std::uint32_t address, std::uint16_t port, const QString& user,
                       const FingerLimits& limits) {
    SocketCloser socket{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    if (socket.fd < 0) return QStringLiteral("Cannot Create Socket.");

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = address;
    if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0)
        return QStringLiteral("Cannot Connect to Finger Server.") + kCrLf +
               GetSocketErrorText(SocketErrorCode(errno));

    const QByteArray request = user.toUtf8() + "\r\n";
    if (::send(socket.fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL) !=
        request.size()) {
        const std::int32_t code = SocketErrorCode(errno);
        return QStringLiteral("Cannot Send Request.") + kCrLf + QString::number(code) +
               GetSocketErrorText(code);
    }

    ReplyText text;
    QString result;
    qsizetype received = 0;
    for (;;) {
        pollfd wait{socket.fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, limits.silenceMs);
        if (ready == 0) {
            result += text.finish() + kCrLf +
                      QStringLiteral("No Reply From The Finger Server For %1 Seconds.")
                          .arg(limits.silenceMs / 1000.0);
            break;
        }
        if (ready < 0 && errno == EINTR) continue;
        char piece[20];
        const ssize_t n = ready < 0 ? -1 : ::recv(socket.fd, piece, sizeof piece, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            result += text.finish() + kCrLf + GetSocketErrorText(SocketErrorCode(error));
            break;
        }
        if (n == 0) {
            result += text.finish();
            break;
        }
        const qsizetype keep = std::min<qsizetype>(n, limits.maxReplyBytes - received);
        result += text.append(QByteArray(piece, keep));
        received += keep;
        if (keep < n) {
            result += text.finish() + kCrLf +
                      QStringLiteral("Reply Cut After %1 Bytes.").arg(limits.maxReplyBytes);
            break;
        }
    }
    return result;
}

}  // namespace uvv
