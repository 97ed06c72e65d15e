#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;
class QNetworkReply;

namespace uvv {

class StopSignal;

// The address asked for "/" over HTTP at the port: http://host:port/, an IPv6 host in brackets
// (with its zone, if any, as RFC 6874 writes it).
QUrl FallbackUrl(const QHostAddress& address, int port);

// One HTTP GET of "/" from a port that took a connection and said nothing: direct (no proxy),
// no redirect followed, no connection kept open afterwards, and at most kMaxPortResponseBytes of
// the body kept. It runs from its construction; finished() says it ended on its own.
class FallbackFetch : public QObject {
    Q_OBJECT

public:
    FallbackFetch(QNetworkAccessManager& manager, const QHostAddress& address, int port,
                  QObject* parent = nullptr);
    // Aborts the fetch if it still runs.
    ~FallbackFetch() override;

    bool isFinished() const;
    // Ends the fetch now, keeping what had come.
    void abort();
    // The body so far.
    const QByteArray& body() const { return body_; }

signals:
    void finished();

private:
    void readSome();

    QPointer<QNetworkReply> reply_;
    QByteArray body_;
};

// A fall-back fetch waited for with the window answering: the body of whatever answer came
// within `limit`, or nothing. `stop` ends it at once.
QCoro::Task<QByteArray> FetchFallback(QNetworkAccessManager& manager, QHostAddress address,
                                      int port, std::chrono::milliseconds limit,
                                      const StopSignal* stop);

}  // namespace uvv
