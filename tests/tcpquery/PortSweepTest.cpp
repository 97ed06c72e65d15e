// Many ports at once against loopback peers of the test's own: one that greets, one that takes the
// connection and says nothing, one that answers HTTP, one that refuses and one that drops every
// attempt; within a window of descriptors, address by address.

#include "tcpquery/core/PortSweep.h"

#include "shell/waits/Wakeup.h"
#include "tcpquery/DroppingPort.h"
#include "tcpquery/LoopbackListener.h"

#include <QNetworkAccessManager>

#include <qcoro/qcorotask.h>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace uvv {
namespace {

using test::Listener;
using test::freeRun;

// Runs the sweep to its end; every port's outcome, in port order.
QCoro::Task<std::vector<PortOutcome>> sweepAll(PortSweep& sweep) {
    std::vector<PortOutcome> all;
    if (!sweep.start()) co_return all;
    for (;;) {
        for (PortOutcome& o : sweep.takeFinished()) all.push_back(std::move(o));
        if (sweep.done()) break;
        Wakeup progressed(nullptr);
        progressed.on(&sweep, &PortSweep::progressed);
        co_await progressed;
    }
    std::sort(all.begin(), all.end(), [](const PortOutcome& a, const PortOutcome& b) { return a.port < b.port; });
    co_return all;
}

struct Expected {
    int offset;
    PortState state;
    QByteArray response;
};

class PortSweepTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = freeRun(7);
        ASSERT_NE(base, 0);
        greeting = std::make_unique<Listener>(base, [](QTcpSocket* s) { s->write("220 hello\r\n"); });
        silent = std::make_unique<Listener>(base + 1, [](QTcpSocket*) {});
        http = std::make_unique<Listener>(base + 2, [](QTcpSocket* s) {
            QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
                if (!s->readAll().startsWith("GET / HTTP/1.1\r\n")) return;
                s->write("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\npage\n");
                s->disconnectFromHost();
            });
        });
        // base + 3 and base + 5 refuse: nothing listens there.
        dropping = std::make_unique<test::DroppingPort>(base + 4);
        flood = std::make_unique<Listener>(base + 6, [](QTcpSocket* s) {
            for (int i = 0; i < 64; ++i) s->write(QByteArray(64 * 1024, 'x'));
        });
        ASSERT_TRUE(greeting->listening && silent->listening && http->listening && flood->listening);
        ASSERT_EQ(dropping->port(), base + 4);
    }

    std::vector<PortOutcome> sweep(const QList<QHostAddress>& addresses, int window, int* most = nullptr) {
        PortSweep ports(addresses, base, base + 6, std::chrono::milliseconds(2000), window, web);
        std::vector<PortOutcome> all = QCoro::waitFor(sweepAll(ports));
        if (most) *most = ports.mostInFlight();
        return all;
    }

    void expect(const std::vector<PortOutcome>& got, const std::vector<Expected>& expected) {
        ASSERT_EQ(got.size(), 7u);
        for (const Expected& e : expected) {
            const PortOutcome& o = got[static_cast<size_t>(e.offset)];
            EXPECT_EQ(o.port, base + e.offset);
            EXPECT_EQ(o.state, e.state) << e.offset;
            EXPECT_EQ(o.response, e.response) << e.offset;
        }
        // The flood is cut at the limit; what is kept is its latest piece.
        EXPECT_EQ(got[6].state, PortState::Open);
        EXPECT_FALSE(got[6].response.isEmpty());
        EXPECT_LE(got[6].response.size(), kMaxPortResponseBytes);
    }

    quint16 base = 0;
    QNetworkAccessManager web;
    std::unique_ptr<Listener> greeting, silent, http, flood;
    std::unique_ptr<test::DroppingPort> dropping;
};

TEST_F(PortSweepTest, EachPortEndsAsItAnsweredWithinItsWait) {
    int most = 0;
    const auto got = sweep({QHostAddress(QStringLiteral("127.0.0.1"))}, 128, &most);
    expect(got, {{0, PortState::Open, "220 hello\r\n"},
                 {1, PortState::Open, QByteArray()},
                 {2, PortState::Open, "page\n"},
                 {3, PortState::Closed, QByteArray()},
                 {4, PortState::Filtered, QByteArray()},
                 {5, PortState::Closed, QByteArray()}});
    EXPECT_EQ(most, 7);
    // The greeting port was asked nothing more; the silent and HTTP ones were asked over HTTP.
    EXPECT_EQ(greeting->connections, 1);
    EXPECT_EQ(silent->connections, 2);
    EXPECT_EQ(http->connections, 2);
}

TEST_F(PortSweepTest, AWindowOfTwoGivesTheSameOutcomes) {
    int most = 0;
    const auto got = sweep({QHostAddress(QStringLiteral("127.0.0.1"))}, 2, &most);
    expect(got, {{0, PortState::Open, "220 hello\r\n"},
                 {2, PortState::Open, "page\n"},
                 {3, PortState::Closed, QByteArray()},
                 {4, PortState::Filtered, QByteArray()}});
    EXPECT_EQ(most, 2);
}

// Nothing listens on 127.0.0.2 (every port refuses there), so each port goes on to 127.0.0.1;
// the dropping port refused on one address, so it is known to be closed there.
TEST_F(PortSweepTest, AddressesAreTriedInTurnUntilOneTakesTheConnection) {
    const auto got = sweep({QHostAddress(QStringLiteral("127.0.0.2")), QHostAddress(QStringLiteral("127.0.0.1"))}, 128);
    expect(got, {{0, PortState::Open, "220 hello\r\n"},
                 {2, PortState::Open, "page\n"},
                 {3, PortState::Closed, QByteArray()},
                 {4, PortState::Closed, QByteArray()}});
}

TEST_F(PortSweepTest, AbortEndsEveryPortInFlightAtOnce) {
    PortSweep ports({QHostAddress(QStringLiteral("127.0.0.1"))}, base + 4, base + 4,
                    std::chrono::milliseconds(60000), 128, web);
    ASSERT_TRUE(ports.start());
    EXPECT_FALSE(ports.done());
    EXPECT_EQ(ports.lowestInFlight(), base + 4);
    ports.abort();
    EXPECT_TRUE(ports.done());
    EXPECT_TRUE(ports.takeFinished().empty());
    EXPECT_EQ(ports.lowestInFlight(), 0);
}

}  // namespace
}  // namespace uvv
