// The finger client's query parsing, service port and socket exchange against loopback
// listeners of the test's own.

#include "tcpquery/core/FingerClient.h"

#include "tcpquery/DroppingPort.h"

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
        {"@host.example", true, "", "host.example"},
        {" @ host.example", true, "", "host.example"},
        {"@", false, "", ""},
        {" @  ", false, "", ""},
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

// A one-connection listener on a loopback port of its own (127.0.0.1, or ::1 for IPv6); `serve`
// gets the accepted socket and the request line it read.
class Listener {
public:
    explicit Listener(std::function<void(int, const std::string&)> serve, int family = AF_INET,
                      uint16_t port = 0) {
        fd_ = ::socket(family, SOCK_STREAM, 0);
        sockaddr_storage a{};
        socklen_t len = sizeof a;
        if (family == AF_INET6) {
            auto* v6 = reinterpret_cast<sockaddr_in6*>(&a);
            v6->sin6_family = AF_INET6;
            v6->sin6_addr = in6addr_loopback;
            v6->sin6_port = htons(port);
            ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(sockaddr_in6));
        } else {
            auto* v4 = reinterpret_cast<sockaddr_in*>(&a);
            v4->sin_family = AF_INET;
            v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            v4->sin_port = htons(port);
            ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(sockaddr_in));
        }
        ::listen(fd_, 1);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&a)->sin6_port
                                         : reinterpret_cast<sockaddr_in*>(&a)->sin_port);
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
    return QCoro::waitFor(FingerExchange({QHostAddress(ntohl(address))}, port, user, limits, nullptr)).text;
}

QString fingerText(const QList<QHostAddress>& addresses, uint16_t port, const QString& user,
                   FingerLimits limits = {}) {
    return QCoro::waitFor(FingerExchange(addresses, port, user, limits, nullptr)).text;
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

// "@host": an empty line asks for the user list (RFC 1288).
TEST(FingerClientTest, AnEmptyUserSendsAnEmptyLine) {
    std::string seen;
    {
        Listener server([&](int c, const std::string& request) {
            seen = request;
            ::send(c, "Login  Name\n", 12, 0);
        });
        EXPECT_EQ(fingerText(kLoopback, server.port(), QString()), QStringLiteral("Login  Name\r\n"));
    }
    EXPECT_EQ(seen, "\r\n");
}

// The host's addresses are tried in order until one takes the connection; an address that
// refuses makes way at once, one that stays silent after its attempt's limit; the last one's
// failure is the one told.
TEST(FingerClientTest, EachAddressInTurnUntilOneTakesIt) {
    const QHostAddress v4(QStringLiteral("127.0.0.1"));
    const QHostAddress v6(QStringLiteral("::1"));
    const QHostAddress other(QStringLiteral("127.0.0.2"));
    FingerLimits limits;
    limits.connectMs = 300;
    {  // IPv6 first, taken at once.
        Listener server([](int c, const std::string&) { ::send(c, "six\n", 4, 0); }, AF_INET6);
        EXPECT_EQ(fingerText({v6, v4}, server.port(), QStringLiteral("a"), limits), QStringLiteral("six\r\n"));
    }
    {  // The first address refuses (nothing listens on 127.0.0.2 at the port).
        Listener server([](int c, const std::string&) { ::send(c, "four\n", 5, 0); });
        EXPECT_EQ(fingerText({other, v4}, server.port(), QStringLiteral("a"), limits), QStringLiteral("four\r\n"));
    }
    {  // The first address drops the attempt: the second is tried once its limit has passed.
        test::DroppingPort dropping;
        ASSERT_NE(dropping.port(), 0);
        EXPECT_EQ(fingerText({v4}, dropping.port(), QStringLiteral("a"), limits),
                  QStringLiteral("Cannot Connect to Finger Server.\r\nConnection timed out."));
        Listener server([](int c, const std::string&) { ::send(c, "later\n", 6, 0); }, AF_INET6,
                        dropping.port());
        EXPECT_EQ(fingerText({v4, v6}, dropping.port(), QStringLiteral("a"), limits),
                  QStringLiteral("later\r\n"));
    }
    // None takes it: the last attempt's failure.
    uint16_t freePort;
    {
        Listener probe([](int, const std::string&) {});
        freePort = probe.port();
    }
    EXPECT_EQ(fingerText({other, v4}, freePort, QStringLiteral("a"), limits),
              QStringLiteral("Cannot Connect to Finger Server.\r\nConnection refused."));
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
