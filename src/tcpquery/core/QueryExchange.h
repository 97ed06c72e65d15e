#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>

#include <chrono>
#include <cstdint>

#include <qcoro/qcorotask.h>

#include "shell/waits/Wakeup.h"

namespace uvv {

// The code of the socket error table for a Qt socket error (10061 for a refused connection).
std::int32_t QtSocketErrorCode(QAbstractSocket::SocketError error);

// The longest one connection attempt of a query may take before the next address of its host
// is tried (or the query fails as timed out).
inline constexpr std::chrono::milliseconds kConnectAttemptLimit{10000};

// Where an exchange stands.
enum class ExchangeState { Idle, Connecting, Connected, Closed, Failed };

// One short TCP exchange of a query. Each exchange has a socket of its own, so its events reach
// the query that started it whatever page is in front. A reply is kept to at most `maxReply`
// bytes: past that the connection is closed and the exchange ends as cut. A run follows it by
// reading state() and waiting for nextEvent() in turn; the signals carry the same events.
class QueryExchange : public QObject {
    Q_OBJECT

public:
    explicit QueryExchange(qsizetype maxReply, QObject* parent = nullptr);
    ~QueryExchange() override;

    ExchangeState state() const { return state_; }
    // The socket error's text once the exchange failed.
    const QString& failureText() const { return failure_; }
    // The socket error once the exchange failed (a refusal, say).
    QAbstractSocket::SocketError failure() const { return error_; }
    // Waits, with the window answering, until the state changes or data arrives, at most
    // `timeout` (negative: no limit). Stopped when `stop` came first.
    QCoro::Task<WaitEnd> nextEvent(const StopSignal* stop, std::chrono::milliseconds timeout);

    // Connects to the address and port; any earlier connection is closed first.
    void start(const QHostAddress& address, quint16 port);
    // Connects to the first of the addresses that takes the connection, trying them in the order
    // given, each attempt bounded by `attemptLimit`; waits with the window answering. Ready once
    // one took it (the exchange then goes on as after start()); TimedOut when none did (the
    // exchange has failed with the last attempt's error); Stopped when a stop came first (the
    // exchange is closed).
    QCoro::Task<WaitEnd> connectFirst(QList<QHostAddress> addresses, quint16 port,
                                      std::chrono::milliseconds attemptLimit,
                                      const StopSignal* stop);
    void send(const QByteArray& bytes);
    // Closes the connection at once; no event of it arrives afterwards.
    void close();
    bool isOpen() const { return socket_ != nullptr; }
    // True when the last reply went past the limit and was cut.
    bool wasCut() const { return cut_; }

signals:
    void connected();
    void dataArrived(const QByteArray& piece);
    void sent();
    // The server closed the connection, or the reply was cut.
    void closed();
    // The connection could not be made or broke off; the text is the socket error's.
    void failed(const QString& text);
    // Any of the above.
    void event();

private:
    void readPending();
    void finish();
    void fail(QAbstractSocket::SocketError error, const QString& text);
    void setState(ExchangeState state);

    qsizetype maxReply_;
    qsizetype received_ = 0;
    bool cut_ = false;
    bool connected_ = false;
    QPointer<QTcpSocket> socket_;
    ExchangeState state_ = ExchangeState::Idle;
    QString failure_;
    QAbstractSocket::SocketError error_ = QAbstractSocket::UnknownSocketError;
};

}  // namespace uvv
