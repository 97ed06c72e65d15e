#include "tcpquery/ui/PortScanner.h"

#include "shell/core/Waits.h"
#include "tcpquery/core/PortScan.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>

#include <algorithm>
#include <cmath>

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

bool LocalPortInUse(int port, double wait, const std::function<void(double)>& pause,
                    const SocketTablePaths& paths) {
    QTcpServer server;
    // Every address, IPv6 and IPv4 together, so that a program listening on either one is seen.
    if (!server.listen(QHostAddress::Any, static_cast<quint16>(port))) {
        if (server.serverError() == QAbstractSocket::AddressInUseError) return true;
        if (server.serverError() == QAbstractSocket::SocketAccessError &&
            ListedAsListening(port, paths))
            return true;
    }
    // No connection is taken while the port is held.
    server.pauseAccepting();
    pause(wait);
    server.close();
    return false;
}

QByteArray FetchFallback(QNetworkAccessManager& manager, const QHostAddress& address, int port,
                         double wait) {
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
    const double ms = std::ceil(std::max(wait, 1.0) * 1000.0);
    request.setTransferTimeout(ms > 2.0e9 ? 2000000000 : static_cast<int>(ms));
    manager.setProxy(QNetworkProxy::NoProxy);

    detail::WaitDepthGuard depth;
    QByteArray body;
    QEventLoop loop;
    QPointer<QNetworkReply> reply = manager.get(request);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->read(kMaxPortResponseBytes - body.size());
        if (body.size() >= kMaxPortResponseBytes) reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    if (reply) {
        if (body.size() < kMaxPortResponseBytes)
            body += reply->read(kMaxPortResponseBytes - body.size());
        reply->disconnect(&loop);
        reply->deleteLater();
    }
    return body;
}

}  // namespace uvv
