// The finger client's query parsing, service port and socket exchange against loopback
// listeners of the test's own.

#include "tcpquery/core/FingerClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace uvv {
namespace {

TEST(FingerClientTest, SplitsAtTheFirstAt) {
    struct Case {
        const char* query;
        bool valid;
        const char* user;
        const char* host;
    };
    const std::vector<Case> cases = {
        {"alice@host.example", true, "alice", "host.example"},
        {"  alice @  host.example ", true, "alice", "host.example"},
        {"a@b@c", true, "a", "b@c"},
        {"@host.example", false, "", ""},
        {"alice", false, "", ""},
        {"   ", false, "", ""},
        {"alice@", true, "alice", ""},
    };
    for (const Case& c : cases) {
        const FingerQueryParts parts = SplitFingerQuery(QString::fromUtf8(c.query));
        EXPECT_EQ(parts.valid, c.valid) << c.query;
        if (!c.valid) continue;
        EXPECT_EQ(parts.user, QString::fromUtf8(c.user)) << c.query;
        EXPECT_EQ(parts.host, QString::fromUtf8(c.host)) << c.query;
    }
}

TEST(FingerClientTest, ServicePortFromTheDatabaseElseTheNumberElseNone) {
    EXPECT_EQ(FingerPort(), 79);
    EXPECT_EQ(ntohs(static_cast<uint16_t>(GetServicePort(QStringLiteral("8079x"), QStringLiteral("TCP")))), 8079);
    EXPECT_EQ(GetServicePort(QStringLiteral("0"), QStringLiteral("TCP")), -1);
    EXPECT_EQ(GetServicePort(QStringLiteral("no-such-service"), QStringLiteral("TCP")), -1);
}

// A one-connection listener on a loopback port of its own; `serve` gets the accepted socket and
// the request line it read.
class Listener {
public:
    explicit Listener(std::function<void(int, const std::string&)> serve) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 1);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this, serve] {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::string request;
            char ch;
            while (request.size() < 512 && ::recv(c, &ch, 1, 0) == 1) {
                request += ch;
                if (ch == '\n') break;
            }
            serve(c, request);
            ::close(c);
        });
    }
    ~Listener() {
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
};

const uint32_t kLoopback = htonl(INADDR_LOOPBACK);

// The text of one exchange, waited for in an event loop as the page waits for it.
QString fingerText(uint32_t address, uint16_t port, const QString& user, FingerLimits limits = {}) {
    return QCoro::waitFor(FingerExchange(QHostAddress(ntohl(address)), port, user, limits, nullptr)).text;
}

TEST(FingerClientTest, SendsTheUserAndReadsTheWholeReply) {
    std::string seen;
    const std::string reply(45, 'x');
    {
        Listener server([&](int c, const std::string& request) {
            seen = request;
            ::send(c, "Login: alice\n", 13, 0);
            ::send(c, reply.data(), reply.size(), 0);
        });
        EXPECT_EQ(fingerText(kLoopback, server.port(), QStringLiteral("alice")),
                  QStringLiteral("Login: alice\r\n") + QString::fromStdString(reply));
    }
    EXPECT_EQ(seen, "alice\r\n");
}

TEST(FingerClientTest, FailuresEndInTheirOwnWords) {
    // A refused connection: a port that was just free.
    uint16_t freePort;
    {
        Listener probe([](int, const std::string&) {});
        freePort = probe.port();
        const int c = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = kLoopback;
        a.sin_port = htons(freePort);
        ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::close(c);
    }
    EXPECT_EQ(fingerText(kLoopback, freePort, QStringLiteral("alice")),
              QStringLiteral("Cannot Connect to Finger Server.\r\nConnection refused."));

    // A server that accepts and stays silent ends the reply after the silence limit.
    {
        Listener silent([](int c, const std::string&) {
            char b;
            ::recv(c, &b, 1, 0);  // until the client gives up
        });
        FingerLimits limits;
        limits.silenceMs = 200;
        EXPECT_EQ(fingerText(kLoopback, silent.port(), QStringLiteral("bob"), limits),
                  QStringLiteral("\r\nNo Reply From The Finger Server For 0.2 Seconds."));
    }

    // A server that sends a byte now and then is ended by the limit on the whole exchange.
    {
        Listener trickle([](int c, const std::string&) {
            for (int i = 0; i < 40; ++i) {
                if (::send(c, ".", 1, MSG_NOSIGNAL) < 0) break;
                ::usleep(50000);
            }
        });
        FingerLimits limits;
        limits.totalMs = 400;
        const QString text = fingerText(kLoopback, trickle.port(), QStringLiteral("eve"), limits);
        EXPECT_TRUE(text.startsWith(QStringLiteral("..."))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(
            QStringLiteral("\r\nNo Complete Reply From The Finger Server Within 0.4 Seconds.")))
            << text.toStdString();
    }

    // A reset after part of the reply keeps the part and names the reset.
    {
        Listener resetting([](int c, const std::string&) {
            ::send(c, "partial", 7, 0);
            ::usleep(100000);
            linger hard{1, 0};
            ::setsockopt(c, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        });
        EXPECT_EQ(fingerText(kLoopback, resetting.port(), QStringLiteral("carol")),
                  QStringLiteral("partial\r\nConnection reset by peer."));
    }

    // A flood is cut at the limit.
    {
        Listener flood([](int c, const std::string&) {
            const std::string block(64 * 1024, 'y');
            for (int i = 0; i < 64; ++i)
                if (::send(c, block.data(), block.size(), MSG_NOSIGNAL) < 0) break;
        });
        FingerLimits limits;
        limits.maxReplyBytes = 100000;
        const QString text = fingerText(kLoopback, flood.port(), QStringLiteral("dave"), limits);
        EXPECT_EQ(text.left(100000), QString(100000, u'y'));
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nReply Cut After 100000 Bytes."))) << text.right(60).toStdString();
    }
}

}  // namespace
}  // namespace uvv
