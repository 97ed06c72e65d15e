#include "DnsTlsLink.h"

#include "DnsErrors.h"
#include "DnsWire.h"
#include "platform/Addresses.h"
#include "shell/waits/Wakeup.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QStringList>

namespace uvv {

namespace {

using dnstransport::Clock;

// Messages read per wake-up at most, so that a flood of foreign messages leaves the window
// answering.
constexpr int kMessagesPerWake = 64;

std::chrono::milliseconds millisecondsUntil(Clock::time_point until) {
    const auto left = until - Clock::now();
    if (left <= Clock::duration::zero()) return std::chrono::milliseconds(0);
    return std::chrono::ceil<std::chrono::milliseconds>(left);
}

std::int32_t socketErrorCode(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return DnsError::ConnectionRefused;
    case QAbstractSocket::RemoteHostClosedError: return DnsError::ConnectionReset;
    case QAbstractSocket::SocketTimeoutError: return DnsError::TimedOut;
    case QAbstractSocket::NetworkError: return DnsError::NetworkUnreachable;
    case QAbstractSocket::SocketAddressNotAvailableError: return DnsError::AddressNotAvailable;
    case QAbstractSocket::HostNotFoundError: return DnsError::HostUnreachable;
    default: return DnsError::NetworkDown;
    }
}

// The length-prefixed message at the start of `buffer`, taken from it; empty while it is not
// complete.
QByteArray takeMessage(QByteArray& buffer) {
    if (buffer.size() < 2) return {};
    const qsizetype length = (static_cast<std::uint8_t>(buffer[0]) << 8) |
                             static_cast<std::uint8_t>(buffer[1]);
    if (buffer.size() < 2 + length) return {};
    QByteArray message = buffer.mid(2, length);
    buffer.remove(0, 2 + length);
    // A zero-length frame is no message; the caller reads on.
    return message.isEmpty() ? QByteArray(1, '\0') : message;
}

}  // namespace

DnsTlsLink::DnsTlsLink(Endpoint endpoint) : endpoint_(std::move(endpoint)) {}

DnsTlsLink::~DnsTlsLink() { drop(); }

void DnsTlsLink::drop() {
    if (!socket_) return;
    socket_->disconnect();
    socket_->abort();
    // The socket may still be inside one of its own signals further up the stack.
    socket_.release()->deleteLater();
}

QCoro::Task<std::int32_t> DnsTlsLink::connect(Clock::time_point deadline, QString* errorText,
                                              const StopSignal* stop) {
    drop();
    if (!QSslSocket::supportsSsl()) {
        *errorText = QStringLiteral("this system offers Qt no TLS back-end (OpenSSL, Debian "
                                    "package libssl3)");
        co_return DnsError::TlsFailed;
    }
    socket_ = std::make_unique<QSslSocket>();
    // What the server sends beyond two frames waits in the kernel rather than in our memory.
    socket_->setReadBufferSize(2 * 65537);
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setProtocol(QSsl::TlsV1_2OrLater);
    if (endpoint_.authName.isEmpty()) {
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
    } else {
        config.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!endpoint_.extraAuthorities.isEmpty())
            config.setCaCertificates(QSslConfiguration::systemCaCertificates() +
                                     endpoint_.extraAuthorities);
    }
    socket_->setSslConfiguration(config);
    QStringList refusals;
    const QMetaObject::Connection collecting = QObject::connect(
        socket_.get(), &QSslSocket::sslErrors, socket_.get(),
                     [&refusals](const QList<QSslError>& errors) {
                         for (const QSslError& e : errors) refusals << e.errorString();
                     });
    const QString peerName = endpoint_.authName.isEmpty() ? AddressText(endpoint_.address)
                                                           : endpoint_.authName;
    socket_->connectToHostEncrypted(AddressText(endpoint_.address), endpoint_.port, peerName);
    for (;;) {
        if (socket_->isEncrypted()) {
            QObject::disconnect(collecting);
            co_return 0;
        }
        if (socket_->state() == QAbstractSocket::UnconnectedState) break;
        Wakeup wait(stop);
        wait.on(socket_.get(), &QSslSocket::encrypted);
        wait.on(socket_.get(), &QAbstractSocket::errorOccurred);
        wait.on(socket_.get(), &QAbstractSocket::disconnected);
        wait.setDeadline(millisecondsUntil(deadline));
        const WaitEnd end = co_await wait;
        if (end == WaitEnd::Stopped) {
            drop();
            co_return DnsError::Stopped;
        }
        if (end == WaitEnd::TimedOut) {
            drop();
            co_return DnsError::TimedOut;
        }
        if (socket_->error() != QAbstractSocket::UnknownSocketError && !socket_->isEncrypted())
            break;
    }
    std::int32_t code = socketErrorCode(socket_->error());
    if (!refusals.isEmpty()) {
        code = DnsError::TlsNotAuthenticated;
        refusals.removeDuplicates();
        *errorText = refusals.join(QStringLiteral("; "));
    } else if (socket_->error() == QAbstractSocket::SslHandshakeFailedError ||
               socket_->error() == QAbstractSocket::SslInternalError ||
               socket_->error() == QAbstractSocket::SslInvalidUserDataError) {
        code = DnsError::TlsFailed;
        *errorText = socket_->errorString();
    }
    drop();
    co_return code;
}

QCoro::Task<DnsTlsLink::Step> DnsTlsLink::ask(QByteArray query, Clock::time_point deadline,
                                              QByteArray* reply, std::int32_t* error,
                                              const StopSignal* stop) {
    QByteArray framed;
    framed.append(static_cast<char>((query.size() >> 8) & 0xFF));
    framed.append(static_cast<char>(query.size() & 0xFF));
    framed.append(query);
    socket_->write(framed);
    QByteArray received;
    bool anyByte = false;
    for (;;) {
        int taken = 0;
        for (;;) {
            // Bounded reads: a frame is at most 65537 bytes.
            const qint64 room = 65537 - received.size();
            if (room > 0 && socket_->bytesAvailable() > 0) {
                const QByteArray chunk = socket_->read(room);
                anyByte = anyByte || !chunk.isEmpty();
                received += chunk;
            }
            const QByteArray message = takeMessage(received);
            if (message.isEmpty()) break;
            switch (MatchDnsReply(query, message)) {
            case ReplyMatch::Foreign: break;  // an earlier query's late answer, say
            case ReplyMatch::Malformed: *error = DnsError::MalformedReply; co_return Step::Failed;
            case ReplyMatch::Truncated:
            case ReplyMatch::Answer: *reply = message; co_return Step::Done;
            }
            if (++taken == kMessagesPerWake) break;
        }
        if (socket_->state() != QAbstractSocket::ConnectedState && socket_->bytesAvailable() == 0) {
            if (!anyByte) co_return Step::Closed;
            *error = DnsError::MalformedReply;
            co_return Step::Failed;
        }
        Wakeup wait(stop);
        wait.on(socket_.get(), &QIODevice::readyRead);
        wait.on(socket_.get(), &QAbstractSocket::disconnected);
        wait.on(socket_.get(), &QAbstractSocket::errorOccurred);
        // After a full batch the window has its turn before reading on.
        wait.setDeadline(taken == kMessagesPerWake ? std::chrono::milliseconds(0)
                                                   : millisecondsUntil(deadline));
        const WaitEnd end = co_await wait;
        if (end == WaitEnd::Stopped) {
            *error = DnsError::Stopped;
            co_return Step::Failed;
        }
        if (end == WaitEnd::TimedOut && Clock::now() >= deadline) {
            *error = DnsError::TimedOut;
            co_return Step::Failed;
        }
    }
}

QCoro::Task<std::int32_t> DnsTlsLink::Exchange(QByteArray query, Clock::time_point deadline,
                                               QByteArray* reply, QString* errorText,
                                               const StopSignal* stop) {
    errorText->clear();
    const bool kept = socket_ && socket_->isEncrypted() &&
                      socket_->state() == QAbstractSocket::ConnectedState;
    for (int attempt = kept ? 0 : 1; attempt < 2; ++attempt) {
        if (attempt == 1) {
            const std::int32_t connected = co_await connect(deadline, errorText, stop);
            if (connected != 0) co_return connected;
        }
        std::int32_t error = 0;
        const Step step = co_await ask(query, deadline, reply, &error, stop);
        if (step == Step::Done) co_return 0;
        drop();
        if (step == Step::Failed) co_return error;
    }
    // A fresh connection closed without a word.
    co_return DnsError::ConnectionReset;
}

}  // namespace uvv
