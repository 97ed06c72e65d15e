#include "tcpquery/ui/PortScanner.h"

#include "shell/waits/Wakeup.h"
#include "tcpquery/core/PortScan.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace uvv {

namespace {

bool listedIn(const QString& path, int port) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const std::vector<int> ports = ListeningPorts(file.readAll());
    return std::binary_search(ports.begin(), ports.end(), port);
}

}  // namespace

bool ListedAsListening(int port, const SocketTablePaths& paths) {
    return listedIn(paths.tcp, port) || listedIn(paths.tcp6, port);
}

QCoro::Task<bool> LocalPortInUse(int port, double wait,
                                 std::function<QCoro::Task<>(double)> pause,
                                 SocketTablePaths paths) {
    QTcpServer server;
    // Every address, IPv6 and IPv4 together, so that a program listening on either one is seen.
    if (!server.listen(QHostAddress::Any, static_cast<quint16>(port))) {
        if (server.serverError() == QAbstractSocket::AddressInUseError) co_return true;
        if (server.serverError() == QAbstractSocket::SocketAccessError &&
            ListedAsListening(port, paths))
            co_return true;
    }
    // No connection is taken while the port is held.
    server.pauseAccepting();
    co_await pause(wait);
    server.close();
    co_return false;
}

QCoro::Task<QByteArray> FetchFallback(QNetworkAccessManager& manager, QHostAddress address,
                                      int port, double wait, const StopSignal* stop) {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(address.toString());
    url.setPort(port);
    url.setPath(QStringLiteral("/"));
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    manager.setProxy(QNetworkProxy::NoProxy);
    // The whole fetch, not only its silences, is bounded: a peer that trickles a byte now and
    // then does not hold the scan.
    const double ms = std::ceil(std::max(wait, 1.0) * 1000.0);
    const std::chrono::milliseconds limit(ms > 2.0e9 ? 2000000000 : static_cast<long long>(ms));

    QByteArray body;
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&body, r = reply.get()] {
        body += r->read(kMaxPortResponseBytes - body.size());
        if (body.size() >= kMaxPortResponseBytes) r->abort();
    });
    if (!reply->isFinished()) {
        Wakeup done(stop);
        done.on(reply.get(), &QNetworkReply::finished);
        done.setDeadline(limit);
        co_await done;
    }
    reply->disconnect();
    if (!reply->isFinished()) reply->abort();
    if (reply->isOpen() && body.size() < kMaxPortResponseBytes)
        body += reply->read(kMaxPortResponseBytes - body.size());
    co_return body;
}

}  // namespace uvv
