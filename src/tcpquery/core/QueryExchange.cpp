#include "tcpquery/core/QueryExchange.h"

#include "net/errors/SocketErrors.h"

#include <algorithm>

namespace uvv {

std::int32_t QtSocketErrorCode(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return 10061;
    case QAbstractSocket::RemoteHostClosedError: return 10054;
    case QAbstractSocket::HostNotFoundError: return 11001;
    case QAbstractSocket::SocketAccessError: return 10013;
    case QAbstractSocket::SocketResourceError: return 10055;
    case QAbstractSocket::SocketTimeoutError: return 10060;
    case QAbstractSocket::NetworkError: return 10051;
    case QAbstractSocket::AddressInUseError: return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError: return 10049;
    case QAbstractSocket::UnsupportedSocketOperationError: return 10045;
    default: return 0;
    }
}

QueryExchange::QueryExchange(qsizetype maxReply, QObject* parent)
    : QObject(parent), maxReply_(maxReply) {
    for (auto signal : {&QueryExchange::connected, &QueryExchange::closed, &QueryExchange::sent})
        connect(this, signal, this, &QueryExchange::event);
    connect(this, &QueryExchange::dataArrived, this, &QueryExchange::event);
    connect(this, &QueryExchange::failed, this, &QueryExchange::event);
}

void QueryExchange::setState(ExchangeState state) { state_ = state; }

QCoro::Task<WaitEnd> QueryExchange::nextEvent(const StopSignal* stop,
                                              std::chrono::milliseconds timeout) {
    Wakeup wait(stop, EndsOn::Stop, this);
    wait.on(this, &QueryExchange::event);
    wait.setDeadline(timeout);
    co_return co_await wait;
}

QueryExchange::~QueryExchange() { close(); }

QCoro::Task<WaitEnd> QueryExchange::connectFirst(QList<QHostAddress> addresses, quint16 port,
                                                 std::chrono::milliseconds attemptLimit,
                                                 const StopSignal* stop) {
    using Clock = std::chrono::steady_clock;
    for (const QHostAddress& address : addresses) {
        start(address, port);
        const Clock::time_point end = Clock::now() + attemptLimit;
        while (state_ == ExchangeState::Connecting) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
            const WaitEnd waited =
                co_await nextEvent(stop, std::max(left, std::chrono::milliseconds(0)));
            if (waited == WaitEnd::Stopped) {
                close();
                co_return WaitEnd::Stopped;
            }
            if (waited == WaitEnd::TimedOut && state_ == ExchangeState::Connecting) {
                close();
                fail(QAbstractSocket::SocketTimeoutError, GetSocketErrorText(10060));
            }
        }
        // Taken: the reply may even have come and gone already.
        if (state_ != ExchangeState::Failed) co_return WaitEnd::Ready;
    }
    if (addresses.isEmpty()) fail(QAbstractSocket::HostNotFoundError, GetSocketErrorText(11001));
    co_return WaitEnd::TimedOut;
}

void QueryExchange::fail(QAbstractSocket::SocketError error, const QString& text) {
    failure_ = text;
    error_ = error;
    setState(ExchangeState::Failed);
    emit failed(text);
}

void QueryExchange::start(const QHostAddress& address, quint16 port) {
    close();
    received_ = 0;
    cut_ = false;
    connected_ = false;
    failure_.clear();
    error_ = QAbstractSocket::UnknownSocketError;
    setState(ExchangeState::Connecting);
    auto* socket = new QTcpSocket(this);
    socket_ = socket;
    connect(socket, &QTcpSocket::connected, this, [this] {
        connected_ = true;
        setState(ExchangeState::Connected);
        emit connected();
    });
    connect(socket, &QTcpSocket::readyRead, this, &QueryExchange::readPending);
    connect(socket, &QTcpSocket::bytesWritten, this, [this] { emit sent(); });
    connect(socket, &QTcpSocket::disconnected, this, &QueryExchange::finish);
    connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (!socket_) return;
        // The server's close (or reset) after the connection was made ends the reply.
        if (connected_ && error == QAbstractSocket::RemoteHostClosedError) {
            finish();
            return;
        }
        const std::int32_t code = QtSocketErrorCode(error);
        QString text = GetSocketErrorText(code);
        if (text.isEmpty()) text = socket_->errorString();
        close();
        fail(error, text);
    });
    socket->connectToHost(address, port);
}

void QueryExchange::send(const QByteArray& bytes) {
    if (socket_) socket_->write(bytes);
}

void QueryExchange::close() {
    if (state_ == ExchangeState::Connecting || state_ == ExchangeState::Connected)
        setState(ExchangeState::Idle);
    if (!socket_) return;
    QTcpSocket* socket = socket_;
    socket_ = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void QueryExchange::readPending() {
    if (!socket_) return;
    QByteArray piece = socket_->readAll();
    if (received_ + piece.size() > maxReply_) {
        piece.truncate(maxReply_ - received_);
        cut_ = true;
    }
    received_ += piece.size();
    if (!piece.isEmpty()) emit dataArrived(piece);
    if (cut_ && socket_) {
        close();
        setState(ExchangeState::Closed);
        emit closed();
    }
}

void QueryExchange::finish() {
    if (!socket_) return;
    readPending();  // what arrived with the close
    if (!socket_) return;
    close();
    setState(ExchangeState::Closed);
    emit closed();
}

}  // namespace uvv
