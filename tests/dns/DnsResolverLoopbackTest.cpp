// DnsResolver's transport against small scripted servers on 127.0.0.1: retries, foreign and
// malformed replies, the TCP fall-back and its failures, and the time-out.
#include "dns/core/DnsAddressTool.h"
#include "dns/core/DnsErrors.h"
#include "dns/core/DnsResolver.h"
#include "platform/ResolverConfig.h"
#include "DnsMessageBytes.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTemporaryFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>

namespace uvv {
namespace {

using namespace test;

// Replies the script gives for one query: each element is sent as its own message.
using Script = std::function<QList<QByteArray>(const QByteArray& query)>;

// A UDP (and optionally TCP) server on 127.0.0.1, an ephemeral port, answering from a script on
// its own thread.
class ScriptedServer {
public:
    explicit ScriptedServer(Script udp, Script tcp = {}) : udp_(std::move(udp)), tcp_(std::move(tcp)) {
        udpFd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(udpFd_, reinterpret_cast<sockaddr*>(&at), sizeof at);
        socklen_t length = sizeof at;
        ::getsockname(udpFd_, reinterpret_cast<sockaddr*>(&at), &length);
        port_ = ntohs(at.sin_port);
        if (tcp_) {
            tcpFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const int yes = 1;
            ::setsockopt(tcpFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            tcpReady_ = ::bind(tcpFd_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
                        ::listen(tcpFd_, 4) == 0;
        }
        thread_ = std::thread([this] { run(); });
    }
    ~ScriptedServer() {
        stop_ = true;
        thread_.join();
        ::close(udpFd_);
        if (tcpFd_ >= 0) ::close(tcpFd_);
    }
    std::uint16_t port() const { return port_; }
    bool tcpReady() const { return tcpReady_; }
    int udpQueries() const { return udpQueries_; }
    int tcpQueries() const { return tcpQueries_; }

private:
    void run() {
        while (!stop_) {
            pollfd fds[2] = {{udpFd_, POLLIN, 0}, {tcpFd_, POLLIN, 0}};
            if (::poll(fds, tcpFd_ >= 0 ? 2 : 1, 50) <= 0) continue;
            if (fds[0].revents & POLLIN) serveUdp();
            if (tcpFd_ >= 0 && (fds[1].revents & POLLIN)) serveTcp();
        }
    }
    void serveUdp() {
        QByteArray buffer(65535, '\0');
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n = ::recvfrom(udpFd_, buffer.data(), buffer.size(), 0,
                                     reinterpret_cast<sockaddr*>(&from), &length);
        if (n <= 0) return;
        ++udpQueries_;
        for (const QByteArray& reply : udp_(buffer.left(n)))
            ::sendto(udpFd_, reply.constData(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
    }
    void serveTcp() {
        const int fd = ::accept(tcpFd_, nullptr, nullptr);
        if (fd < 0) return;
        QByteArray received;
        char chunk[4096];
        while (received.size() < 2 ||
               received.size() < 2 + ((static_cast<std::uint8_t>(received[0]) << 8) | static_cast<std::uint8_t>(received[1]))) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            received.append(chunk, n);
        }
        ++tcpQueries_;
        for (const QByteArray& reply : tcp_(received.mid(2))) ::send(fd, reply.constData(), reply.size(), MSG_NOSIGNAL);
        ::close(fd);
    }

    Script udp_;
    Script tcp_;
    int udpFd_ = -1;
    int tcpFd_ = -1;
    bool tcpReady_ = false;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> udpQueries_{0};
    std::atomic<int> tcpQueries_{0};
    std::thread thread_;
};

// The question section of a query: its name, type and class (the query's EDNS record follows).
QByteArray questionOf(const QByteArray& query) {
    qsizetype end = 12;
    while (end < query.size() && query[end] != 0) end += 1 + static_cast<std::uint8_t>(query[end]);
    return query.mid(12, end + 1 + 4 - 12);
}

// The reply to a query: its header with the response flags (and `extraFlags`), its question, and
// the records.
QByteArray answerTo(const QByteArray& query, unsigned extraFlags, unsigned count, const QByteArray& records) {
    return query.left(2) + u16(kReplyFlags | extraFlags) + u16(1) + u16(count) + u16(0) + u16(0) +
           questionOf(query) + records;
}

QByteArray addressRecord(std::uint8_t last) {
    return resourceRecord(pointerTo(12), 1, 1, 60, QByteArray("\xC0\x00\x02", 3) + char(last));
}

QByteArray tcpFrame(const QByteArray& message) { return u16(static_cast<unsigned>(message.size())) + message; }

DnsResolver resolverFor(const ScriptedServer& server, int timeout = 5000) {
    DnsResolver resolver;
    resolver.ServerAddress = DnsAddressTool::TextToAddress(QStringLiteral("127.0.0.1"));
    resolver.ServerPort = server.port();
    resolver.Timeout = timeout;
    return resolver;
}

bool eventually(const std::function<bool()>& condition) {
    const QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(DnsResolverLoopback, IgnoresForeignRepliesAndTakesTheAnswer) {
    ScriptedServer server([](const QByteArray& q) {
        QByteArray otherId = answerTo(q, 0, 1, addressRecord(9));
        otherId[0] = static_cast<char>(otherId[0] ^ 0x55);
        QByteArray notResponse = answerTo(q, 0, 1, addressRecord(8));
        notResponse[2] = static_cast<char>(notResponse[2] & 0x7F);
        return QList<QByteArray>{QByteArray("junk"), otherId, notResponse, answerTo(q, 0, 1, addressRecord(1))};
    });
    DnsResolver resolver = resolverFor(server);
    const auto response = QCoro::waitFor(resolver.Query(QStringLiteral("www.example.test"), 1, 1));
    ASSERT_EQ(resolver.LastError, 0);
    ASSERT_TRUE(response);
    ASSERT_EQ(response->Answers.Count(), 1);
    EXPECT_EQ(DnsAddressTool::AddressToText(response->Answers.Item(1)->addr), QStringLiteral("192.0.2.1"));
}

TEST(DnsResolverLoopback, MalformedReplyToOurQueryIsAnError) {
    ScriptedServer server([](const QByteArray& q) {
        return QList<QByteArray>{answerTo(q, 0, 2, addressRecord(1))};  // claims two answers, holds one
    });
    DnsResolver resolver = resolverFor(server);
    EXPECT_FALSE(QCoro::waitFor(resolver.Query(QStringLiteral("www.example.test"), 1, 1)));
    EXPECT_EQ(resolver.LastError, DnsError::MalformedReply);
}

TEST(DnsResolverLoopback, SilentServerGetsRetriesThenTimesOut) {
    ScriptedServer server([](const QByteArray&) { return QList<QByteArray>{}; });
    DnsResolver resolver = resolverFor(server, 900);
    EXPECT_FALSE(QCoro::waitFor(resolver.Query(QStringLiteral("www.example.test"), 1, 1)));
    EXPECT_EQ(resolver.LastError, DnsError::TimedOut);
    EXPECT_TRUE(eventually([&] { return server.udpQueries() == 3; })) << server.udpQueries();
}

// A port nobody listens on answers each send with a refusal; the query still waits out its whole
// time-out for a late answer, then says it was refused rather than unanswered.
TEST(DnsResolverLoopback, ClosedPortIsReportedAsRefusedAfterTheTimeOut) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof local;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length), 0);
    ::close(fd);

    DnsResolver resolver;
    resolver.ServerAddress = DnsAddressTool::TextToAddress(QStringLiteral("127.0.0.1"));
    resolver.ServerPort = ntohs(local.sin_port);
    resolver.Timeout = 600;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(QCoro::waitFor(resolver.Query(QStringLiteral("www.example.test"), 1, 1)));
    EXPECT_EQ(resolver.LastError, DnsError::ConnectionRefused);
    EXPECT_GE(clock.elapsed(), 600);
}

TEST(DnsResolverLoopback, TruncatedAnswerIsAskedAgainOverTcp) {
    ScriptedServer server(
        [](const QByteArray& q) { return QList<QByteArray>{answerTo(q, 0x0200, 0, {})}; },
        [](const QByteArray& q) {
            return QList<QByteArray>{tcpFrame(answerTo(q, 0, 2, addressRecord(1) + addressRecord(2)))};
        });
    ASSERT_TRUE(server.tcpReady());
    DnsResolver resolver = resolverFor(server);
    const auto response = QCoro::waitFor(resolver.Query(QStringLiteral("www.example.test"), 1, 1));
    ASSERT_EQ(resolver.LastError, 0);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->Answers.Count(), 2);
    EXPECT_EQ(server.tcpQueries(), 1);
    EXPECT_TRUE(response->Facts.tcpAfterTruncation);
    EXPECT_EQ(response->Facts.via, AnswerFacts::Via::Tcp);
}

TEST(DnsResolverLoopback, EdnsIsDroppedOnlyForAServerThatRefusesIt) {
    // Every query offers EDNS(0); a FORMERR without an OPT record means the server knows no EDNS
    // and the question is asked once more without it. A FORMERR that carries an OPT record is the
    // server's answer.
    const QByteArray opt = QByteArray(1, '\0') + u16(41) + u16(1232) + u16(0) + u16(0) + u16(0);
    struct Case {
        const char* what;
        bool optInFormErr;
        int queries;
        int rcode;
    } cases[] = {
        {"server without EDNS", false, 2, 0},
        {"server with EDNS", true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<int> additionalCounts;
        ScriptedServer server([&](const QByteArray& q) {
            const int additional = (static_cast<std::uint8_t>(q[10]) << 8) | static_cast<std::uint8_t>(q[11]);
            if (additional == 0) return QList<QByteArray>{answerTo(q, 0, 1, addressRecord(7))};
            QByteArray formErr = answerTo(q, 0x0001, 0, {});
            if (c.optInFormErr) {
                formErr[11] = 1;
                formErr += opt;
            }
            return QList<QByteArray>{formErr};
        });
        DnsResolver resolver = resolverFor(server);
        const auto response = QCoro::waitFor(resolver.Query(QStringLiteral("www.example.test"), 1, 1));
        ASSERT_EQ(resolver.LastError, 0);
        ASSERT_TRUE(response);
        EXPECT_EQ(server.udpQueries(), c.queries);
        EXPECT_EQ(response->Rcode, c.rcode);
        EXPECT_EQ(response->Facts.ednsDropped, c.queries == 2);
        EXPECT_EQ(response->Answers.Count(), c.rcode == 0 ? 1 : 0);
    }
}

TEST(DnsResolverLoopback, TcpFallbackFailures) {
    struct Case {
        const char* what;
        Script tcp;  // empty: nothing listens for TCP
        std::int32_t error;
    } cases[] = {
        {"nothing listens", {}, DnsError::ConnectionRefused},
        {"closed without a reply", [](const QByteArray&) { return QList<QByteArray>{}; },
         DnsError::ConnectionReset},
        {"closed part-way", [](const QByteArray& q) { return QList<QByteArray>{tcpFrame(answerTo(q, 0, 1, addressRecord(1))).left(20)}; },
         DnsError::MalformedReply},
        {"reply to another question",
         [](const QByteArray& q) {
             QByteArray other = answerTo(q, 0, 0, {});
             other[1] = static_cast<char>(other[1] ^ 1);
             return QList<QByteArray>{tcpFrame(other)};
         },
         DnsError::MalformedReply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedServer server([](const QByteArray& q) { return QList<QByteArray>{answerTo(q, 0x0200, 0, {})}; }, c.tcp);
        DnsResolver resolver = resolverFor(server);
        EXPECT_FALSE(QCoro::waitFor(resolver.Query(QStringLiteral("www.example.test"), 1, 1)));
        EXPECT_EQ(resolver.LastError, c.error);
    }
}

TEST(DnsResolverLoopback, RequestsThatCannotBeSentFailAtOnce) {
    ScriptedServer server([](const QByteArray& q) { return QList<QByteArray>{answerTo(q, 0, 0, {})}; });
    DnsResolver resolver = resolverFor(server);
    EXPECT_FALSE(QCoro::waitFor(resolver.Query(QStringLiteral("a..b"), 1, 1)));
    EXPECT_EQ(resolver.LastError, DnsError::InvalidArgument);
    EXPECT_FALSE(QCoro::waitFor(resolver.Query(QString(64, QLatin1Char('x')) + QStringLiteral(".test"), 1, 1)));
    EXPECT_EQ(resolver.LastError, DnsError::InvalidArgument);
    resolver.ServerAddress = DnsAddress();
    EXPECT_FALSE(QCoro::waitFor(resolver.Query(QStringLiteral("www.example.test"), 1, 1)));
    EXPECT_EQ(resolver.LastError, DnsError::AddressNotAvailable);
    EXPECT_EQ(server.udpQueries(), 0);
    // A later good query clears the error.
    resolver.ServerAddress = DnsAddressTool::TextToAddress(QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(QCoro::waitFor(resolver.Query(QStringLiteral("www.example.test"), 1, 1)));
    EXPECT_EQ(resolver.LastError, 0);
}

TEST(DnsResolver, SystemServersReadsTheNameserverLinesInOrder) {
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("# comment\nsearch example.test\nnameserver 198.18.0.53\n; nameserver 198.18.0.9\n"
               "nameserver   198.18.1.53  \nnameserver ::1\nnameserver 0.0.0.0\nnameserver bad\n"
               "options ndots:1\n\tnameserver 127.0.0.53\nnameserver010.1.1.1\n"
               "nameserver 198.18.2.53#inline comment\nnameserver 2001:db8::53\n"
               "nameserver fe80::53%lo\nnameserver ::\nnameserver fd00::zz\n");
    file.close();
    DnsResolver resolver(file.fileName());
    QStringList texts;
    for (DnsAddress a : resolver.SystemServers()) texts << DnsAddressTool::AddressToText(a);
    // IPv6 servers too, a link-local one with its zone; never an unspecified address.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("198.18.0.53"), QStringLiteral("198.18.1.53"),
                                  QStringLiteral("::1"), QStringLiteral("127.0.0.53"),
                                  QStringLiteral("198.18.2.53"), QStringLiteral("2001:db8::53"),
                                  QStringLiteral("fe80::53%lo")}));
    // The localhost report reads the same file through the same reader, IPv6 entries included.
    file.open();
    EXPECT_EQ(ResolverConfigNameServers(QString::fromUtf8(file.readAll())),
              (QStringList{QStringLiteral("198.18.0.53"), QStringLiteral("198.18.1.53"),
                           QStringLiteral("::1"), QStringLiteral("0.0.0.0"), QStringLiteral("bad"),
                           QStringLiteral("127.0.0.53"), QStringLiteral("198.18.2.53"),
                           QStringLiteral("2001:db8::53"), QStringLiteral("fe80::53%lo"),
                           QStringLiteral("::"), QStringLiteral("fd00::zz")}));
    file.close();
    EXPECT_TRUE(DnsResolver(file.fileName() + QStringLiteral(".missing")).SystemServers().isEmpty());
}

}  // namespace
}  // namespace uvv
