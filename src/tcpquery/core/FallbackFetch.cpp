#include "tcpquery/core/FallbackFetch.h"

#include "shell/waits/Wakeup.h"
#include "tcpquery/core/PortScan.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace uvv {

QUrl FallbackUrl(const QHostAddress& address, int port) {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    // QUrl writes an IPv6 host in brackets, its zone as "%25" and the zone's name.
    url.setHost(address.toString());
    url.setPort(port);
    url.setPath(QStringLiteral("/"));
    return url;
}

FallbackFetch::FallbackFetch(QNetworkAccessManager& manager, const QHostAddress& address,
                             int port, QObject* parent)
    : QObject(parent) {
    QNetworkRequest request(FallbackUrl(address, port));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // A kept-alive connection would hold a descriptor for every open port after the scan.
    request.setRawHeader("Connection", "close");
    manager.setProxy(QNetworkProxy::NoProxy);
    reply_ = manager.get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &FallbackFetch::readSome);
    connect(reply_, &QNetworkReply::finished, this, [this] {
        readSome();
        emit finished();
    });
}

FallbackFetch::~FallbackFetch() {
    if (!reply_) return;
    reply_->disconnect(this);
    if (!reply_->isFinished()) reply_->abort();
    reply_->deleteLater();
}

bool FallbackFetch::isFinished() const { return !reply_ || reply_->isFinished(); }

void FallbackFetch::abort() {
    if (!reply_) return;
    readSome();
    reply_->disconnect(this);
    if (!reply_->isFinished()) reply_->abort();
}

void FallbackFetch::readSome() {
    if (!reply_ || !reply_->isOpen()) return;
    if (body_.size() < kMaxPortResponseBytes)
        body_ += reply_->read(kMaxPortResponseBytes - body_.size());
    // Past the limit nothing more is wanted.
    if (body_.size() >= kMaxPortResponseBytes && !reply_->isFinished()) {
        reply_->disconnect(this);
        reply_->abort();
        emit finished();
    }
}

QCoro::Task<QByteArray> FetchFallback(QNetworkAccessManager& manager, QHostAddress address,
                                      int port, std::chrono::milliseconds limit,
                                      const StopSignal* stop) {
    FallbackFetch fetch(manager, address, port);
    if (!fetch.isFinished()) {
        Wakeup done(stop);
        done.on(&fetch, &FallbackFetch::finished);
        done.setDeadline(limit);
        co_await done;
    }
    fetch.abort();
    co_return fetch.body();
}

}  // namespace uvv
