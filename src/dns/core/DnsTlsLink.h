#pragma once

#include "DnsTransport.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QSslCertificate>
#include <QString>

#include <memory>

class QSslSocket;

namespace uvv {

class StopSignal;

// A DNS over TLS connection (RFC 7858) to one server, kept open for the queries that follow.
// With an authentication name the server's certificate chain is checked against the system's
// trust store (and the extra authorities) and must carry that name; without one the link is
// encrypted but the server is not authenticated. A failed check is an error, never a fall-back to
// clear text.
class DnsTlsLink {
public:
    struct Endpoint {
        QHostAddress address;
        std::uint16_t port = 853;
        QString authName;
        QList<QSslCertificate> extraAuthorities;
        bool operator==(const Endpoint&) const = default;
    };

    explicit DnsTlsLink(Endpoint endpoint);
    ~DnsTlsLink();
    DnsTlsLink(const DnsTlsLink&) = delete;
    DnsTlsLink& operator=(const DnsTlsLink&) = delete;

    const Endpoint& endpoint() const { return endpoint_; }

    // Sends the query and takes the reply to it, connecting first when no connection is open. A
    // kept connection that the server has closed meanwhile is opened again once. Gives 0 or a
    // DnsError code; `errorText` says why a TLS code came.
    QCoro::Task<std::int32_t> Exchange(QByteArray query, dnstransport::Clock::time_point deadline,
                                       QByteArray* reply, QString* errorText,
                                       const StopSignal* stop);

private:
    enum class Step { Done, Failed, Closed };
    QCoro::Task<std::int32_t> connect(dnstransport::Clock::time_point deadline, QString* errorText,
                                      const StopSignal* stop);
    // One query on the open connection; `Closed` when the server closed it before any reply byte.
    QCoro::Task<Step> ask(QByteArray query, dnstransport::Clock::time_point deadline,
                          QByteArray* reply, std::int32_t* error, const StopSignal* stop);
    void drop();

    Endpoint endpoint_;
    std::unique_ptr<QSslSocket> socket_;
};

}  // namespace uvv
