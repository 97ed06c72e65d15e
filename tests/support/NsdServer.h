#pragma once

#include "dns/core/DnsResolver.h"

#include <QList>
#include <QStringList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <memory>

namespace uvv::test {

// One zone the server is authoritative for: its origin and its zone file text.
struct NsdZone {
    QString name;
    QString text;
};

// A real nsd serving the given zones on one address, port 53 by default, run in the foreground as
// a child process with its configuration, zone files, log and state in a temporary folder. It
// answers REFUSED for names outside its zones and CH TXT for id.server and version.server. The
// machine's own nsd configuration and service are never touched.
class NsdServer {
public:
    struct Options {
        QString address = QStringLiteral("127.53.0.1");
        std::uint16_t port = 53;
        // When set, nsd runs inside this existing network namespace (ip netns exec), listening on
        // `address` there.
        QString netns;
        QString identity = QStringLiteral("uvv-test-nsd");
        int startTimeoutMs = 15000;
        // Answers per second nsd's response rate limit allows one client block; 0 turns the
        // limit off, and below 0 keeps nsd's own default (200).
        int rateLimit = -1;
        // Further addresses (IPv4 or IPv6) nsd answers on, on the same port.
        QStringList moreAddresses;
    };

    explicit NsdServer(QList<NsdZone> zones, Options options);
    explicit NsdServer(QList<NsdZone> zones) : NsdServer(std::move(zones), Options{}) {}
    ~NsdServer();
    NsdServer(const NsdServer&) = delete;
    NsdServer& operator=(const NsdServer&) = delete;

    // Why nsd cannot be run here (not root, nsd missing), or empty when it can. Tests skip with it.
    static QString unavailableReason();

    // Checks the zones, starts nsd and waits until it answers a query for the first zone's SOA.
    // False with error() set when any step fails.
    bool start();
    // Stops nsd by its process id and waits for it to end. Also done on destruction.
    void stop();

    QString error() const { return error_; }
    QString address() const { return options_.address; }
    std::uint16_t port() const { return options_.port; }
    DnsAddress serverAddress() const;
    qint64 pid() const;
    // What nsd wrote to its log so far.
    QString logText() const;

private:
    bool writeFiles();
    bool checkZones();
    bool waitUntilAnswering();

    QList<NsdZone> zones_;
    Options options_;
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    QString error_;
};

// One nsd shared by the tests of a suite: started from SetUpTestSuite, stopped from
// TearDownTestSuite. Where nsd cannot run here it is never started, and each test skips with
// NsdServer::unavailableReason(); a failure to start is kept in startError() for each test to
// report.
class SuiteNsd {
public:
    void start(QList<NsdZone> zones, NsdServer::Options options) {
        if (!NsdServer::unavailableReason().isEmpty()) return;
        server_ = std::make_unique<NsdServer>(std::move(zones), std::move(options));
        if (!server_->start()) startError_ = server_->error();
    }
    void stop() {
        server_.reset();
        startError_.clear();
    }
    QString startError() const { return startError_; }
    NsdServer& server() { return *server_; }

private:
    std::unique_ptr<NsdServer> server_;
    QString startError_;
};

// Runs `call` on a thread that has entered the named network namespace (the caller's own namespace
// when `netns` is empty), so that sockets it opens live there, and waits for it. False, without
// running `call`, when the namespace cannot be entered.
bool runInNetns(const QString& netns, const std::function<void()>& call);

}  // namespace uvv::test
