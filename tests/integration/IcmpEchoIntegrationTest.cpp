// The ICMP and ICMPv6 echo engine over real sockets, across two real dual-stack routers in network
// namespaces, on both the ping-socket and the raw-socket path.
#include "icmp/core/IcmpStatus.h"
#include "icmp/core/PingTraceroute.h"
#include "platform/LinuxIcmpService.h"
#include "platform/RawIcmpSocket.h"
#include "support/DualStackChain.h"
#include "support/NetNamespace.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <future>
#include <memory>

namespace uvv {
namespace {

using test::DualStackChain;
using test::NetTestBed;
using test::RoutedChain;
using Kind = LinuxIcmpService::SocketKind;

constexpr int kDelayMs = 20;

struct Reject {
    const char* host;
    const char* kind;  // iptables REJECT message
};
constexpr Reject kRejects6[] = {
    {"fd00:8::1", "icmp6-no-route"},        {"fd00:8::2", "icmp6-adm-prohibited"},
    {"fd00:8::3", "icmp6-addr-unreachable"}, {"fd00:8::4", "icmp6-port-unreachable"},
};
constexpr Reject kRejects[] = {
    {"198.18.8.1", "icmp-net-unreachable"},  {"198.18.8.2", "icmp-host-unreachable"},
    {"198.18.8.3", "icmp-proto-unreachable"}, {"198.18.8.4", "icmp-port-unreachable"},
    {"198.18.8.5", "icmp-net-prohibited"},   {"198.18.8.6", "icmp-admin-prohibited"},
};

QHostAddress addressOf(const char* text) { return QHostAddress(QString::fromLatin1(text)); }

struct Echo {
    QHostAddress destination;
    QByteArray data = QByteArrayLiteral("PING");
    int ttl = 64;
    int timeoutMs = 1000;
    int bufferSize = kEchoReplyBufferSize;
};

class IcmpEcho : public ::testing::TestWithParam<Kind> {
protected:
    static void SetUpTestSuite() {
        if (!NetTestBed::unavailableReason().empty()) return;
        chain_ = std::make_unique<DualStackChain>(kDelayMs);
        // r2 refuses 198.18.8.x with one kind of destination-unreachable message per host. (The
        // kernel's own no-route errors are rate-limited by a machine-wide setting, so the rejects
        // come from the firewall, which follows the namespace's ICMP rate limit.)
        chain_->r2.exec("ip route add 198.18.8.0/24 via 198.18.3.2");
        for (const auto& [host, kind] : kRejects)
            chain_->r2.exec(std::string("iptables-legacy -A FORWARD -d ") + host +
                            " -j REJECT --reject-with " + kind);
        chain_->r2.exec("ip -6 route add fd00:8::/64 via fd00:3::2");
        for (const auto& [host, kind] : kRejects6)
            chain_->r2.exec(std::string("ip6tables-legacy -A FORWARD -d ") + host +
                            " -j REJECT --reject-with " + kind);
    }
    static void TearDownTestSuite() { chain_.reset(); }

    void SetUp() override {
        const std::string why = NetTestBed::unavailableReason();
        if (!why.empty()) GTEST_SKIP() << why;
        ASSERT_TRUE(chain_);
        chain_->bed.setPingGroupRange(chain_->client,
                                      GetParam() == Kind::Datagram ? "0 2147483647" : "1 0");
    }

    // Opens a handle in the client namespace (checking the socket kind the range allows) and
    // sends the echoes on it, one after the other.
    std::vector<EchoReply> sendAll(const std::vector<Echo>& echoes) {
        return chain_->client.within([&] {
            LinuxIcmpService service;
            std::unique_ptr<EchoHandle> handle =
                service.open(echoes.front().destination.protocol());
            if (!handle) throw std::runtime_error(service.unavailableReason().toStdString());
            EXPECT_EQ(service.lastOpenedKind(), GetParam());
            std::vector<EchoReply> replies;
            for (const Echo& e : echoes) {
                EchoRequestOptions options;
                options.Ttl = static_cast<std::uint8_t>(e.ttl);
                EchoReply reply;
                reply.Status = 12345;  // proves the send wrote it
                reply = *QCoro::waitFor(handle->send(e.destination, e.data, options, e.bufferSize,
                                                     e.timeoutMs, nullptr));
                replies.push_back(reply);
            }
            return replies;
        });
    }
    EchoReply sendOne(const Echo& echo) { return sendAll({echo}).front(); }

    static std::unique_ptr<DualStackChain> chain_;
};

std::unique_ptr<DualStackChain> IcmpEcho::chain_;

TEST_P(IcmpEcho, TargetAnswersWithItsAddressSizeAndTheHeldDelay) {
    const EchoReply reply = sendOne({addressOf(RoutedChain::kTarget)});
    EXPECT_EQ(reply.Status, 0);
    EXPECT_EQ(reply.Address, addressOf(RoutedChain::kTarget));
    EXPECT_EQ(reply.DataSize, 4);
    EXPECT_GE(reply.RoundTripTime, std::uint32_t(kDelayMs));
    EXPECT_LE(reply.RoundTripTime, std::uint32_t(kDelayMs + 7));
    // The target's replies leave it with TTL 64 and cross both routers.
    EXPECT_EQ(reply.ReplyTtl, std::optional<std::uint8_t>(62));
}

TEST_P(IcmpEcho, ExactRoundTripTimeIsTheReplysTimeBeforeRounding) {
    chain_->client.within([&] {
        LinuxIcmpService service;
        std::unique_ptr<EchoHandle> handle = service.open();
        ASSERT_TRUE(handle) << service.unavailableReason().toStdString();
        EchoRequestOptions options;
        options.Ttl = 64;
        EchoReply reply;
        reply = *QCoro::waitFor(
            handle->send(addressOf(RoutedChain::kTarget), QByteArray(4, 'x'), options, 405, 2000, nullptr));
        ASSERT_EQ(reply.Status, 0);
        const std::int64_t exact = reply.RoundTripMicroseconds;
        EXPECT_GE(exact, std::int64_t(kDelayMs) * 1000);
        EXPECT_EQ(exact / 1000, std::int64_t(reply.RoundTripTime));
    });
}

TEST_P(IcmpEcho, ExpiredTimeToLiveNamesTheRouterThatReportedIt) {
    const auto replies = sendAll({{addressOf(RoutedChain::kTarget), "TR", 1},
                                  {addressOf(RoutedChain::kTarget), "TR", 2},
                                  {addressOf(RoutedChain::kTarget), "TR", 3}});
    EXPECT_EQ(replies[0].Status, kIcmpTtlExpiredTransit);
    EXPECT_EQ(replies[0].Address, addressOf(RoutedChain::kR1Near));
    EXPECT_LT(replies[0].RoundTripTime, std::uint32_t(kDelayMs));  // r1 answers before the hold
    EXPECT_EQ(replies[1].Status, kIcmpTtlExpiredTransit);
    EXPECT_EQ(replies[1].Address, addressOf(RoutedChain::kR2Near));
    EXPECT_GE(replies[1].RoundTripTime, std::uint32_t(kDelayMs));
    EXPECT_EQ(replies[1].DataSize, 0);
    EXPECT_EQ(replies[2].Status, 0);
    EXPECT_EQ(replies[2].Address, addressOf(RoutedChain::kTarget));
}

TEST_P(IcmpEcho, SilentAddressTimesOutWithAddressAndTimeZeroed) {
    const EchoReply reply = sendOne({addressOf(RoutedChain::kSilent), "PING", 64, 300});
    EXPECT_EQ(reply.Status, kIcmpRequestTimedOut);
    EXPECT_TRUE(reply.Address.isNull());
    EXPECT_FALSE(reply.answered());
    EXPECT_EQ(reply.RoundTripTime, 0u);
    EXPECT_EQ(reply.DataSize, 0);
}

TEST_P(IcmpEcho, UnreachableDestinationsGiveTheirStatusFromTheRouter) {
    struct Case {
        const char* destination;
        std::int32_t status;
    };
    const Case cases[] = {
        {"198.18.8.1", kIcmpNetUnreachable},      {"198.18.8.2", kIcmpHostUnreachable},
        {"198.18.8.3", kIcmpProtocolUnreachable}, {"198.18.8.4", kIcmpPortUnreachable},
        {"198.18.8.5", kIcmpNetUnreachable},      {"198.18.8.6", kIcmpHostUnreachable},
    };
    for (const Case& c : cases) {
        const EchoReply reply = sendOne({addressOf(c.destination)});
        EXPECT_EQ(reply.Status, c.status) << c.destination;
        EXPECT_EQ(reply.Address, addressOf(RoutedChain::kR2Near)) << c.destination;
    }
}

TEST_P(IcmpEcho, LateReplyToAnEarlierRequestDoesNotFillTheNextOne) {
    // The first request gives up before its reply is back; the reply then arrives during the
    // second request, which must wait for its own.
    const auto replies = sendAll({{addressOf(RoutedChain::kTarget), QByteArray(100, 'A'), 64, 2},
                                  {addressOf(RoutedChain::kTarget), "BB", 64, 1000}});
    EXPECT_EQ(replies[0].Status, kIcmpRequestTimedOut);
    EXPECT_EQ(replies[1].Status, 0);
    EXPECT_EQ(replies[1].DataSize, 2);
    EXPECT_GE(replies[1].RoundTripTime, std::uint32_t(kDelayMs));
}

TEST_P(IcmpEcho, ConcurrentHandlesEachGetTheirOwnReply) {
    auto run = [this](Echo echo) {
        return std::async(std::launch::async, [this, echo] { return sendOne(echo); });
    };
    auto silent = run({addressOf(RoutedChain::kSilent), "silent", 64, 400});
    auto seven = run({addressOf(RoutedChain::kTarget), QByteArray(7, 'x'), 64, 1000});
    auto thirteen = run({addressOf(RoutedChain::kTarget), QByteArray(13, 'y'), 64, 1000});
    const EchoReply s = silent.get();
    const EchoReply a = seven.get();
    const EchoReply b = thirteen.get();
    EXPECT_EQ(s.Status, kIcmpRequestTimedOut);
    EXPECT_EQ(s.DataSize, 0);
    EXPECT_EQ(a.Status, 0);
    EXPECT_EQ(a.DataSize, 7);
    EXPECT_EQ(b.Status, 0);
    EXPECT_EQ(b.DataSize, 13);
}

TEST_P(IcmpEcho, PayloadSizeLimits) {
    const QHostAddress target = addressOf(RoutedChain::kTarget);
    const int fits = kEchoReplyBufferSize - LinuxIcmpService::kReplyOverhead;
    const auto replies = sendAll({{target, QByteArray(fits, 'f')},
                                  {target, QByteArray(fits + 1, 'g')},
                                  {target, QByteArray(fits + 1, 'g'), 64, 1000, 4096},
                                  {target, QByteArray(LinuxIcmpService::kMaxPayload + 1, 'h')},
                                  {target, QByteArray()}});
    EXPECT_EQ(replies[0].Status, 0);
    EXPECT_EQ(replies[0].DataSize, fits);
    EXPECT_EQ(replies[1].Status, kIcmpBufferTooSmall);
    EXPECT_EQ(replies[1].Address, addressOf(RoutedChain::kTarget));
    EXPECT_EQ(replies[1].DataSize, 0);
    EXPECT_EQ(replies[2].Status, 0);
    EXPECT_EQ(replies[2].DataSize, fits + 1);
    EXPECT_EQ(replies[3].Status, kIcmpPacketTooBig);
    EXPECT_EQ(replies[4].Status, 0);
    EXPECT_EQ(replies[4].DataSize, 0);
}

TEST_P(IcmpEcho, EngineCallSendsThroughTheServiceWithItsOwnHandle) {
    const auto [status, reply, ttl] = chain_->client.within([] {
        LinuxIcmpService service;
        PingTraceroute engine(service);
        EchoReply r;
        const std::int32_t s =
            *QCoro::waitFor(engine.SendIcmpEcho(QString::fromLatin1(RoutedChain::kTarget), QStringLiteral("PING"), r, 2, nullptr));
        return std::tuple{s, r, int(engine.options().Ttl)};
    });
    EXPECT_EQ(status, kIcmpTtlExpiredTransit);
    EXPECT_EQ(reply.Address, addressOf(RoutedChain::kR2Near));
    EXPECT_EQ(ttl, 2);
}

TEST_P(IcmpEcho, Ipv6TargetAnswersAndHopLimitExpiresAtEachRouter) {
    const QHostAddress target = addressOf(DualStackChain::kTarget6);
    const auto replies = sendAll({{target, "TR", 1},
                                  {target, "TR", 2},
                                  {target, QByteArray(9, 'z'), 64},
                                  {addressOf(DualStackChain::kSilent6), "PING", 64, 300}});
    EXPECT_EQ(replies[0].Status, kIcmpTtlExpiredTransit);
    EXPECT_EQ(replies[0].Address, addressOf(DualStackChain::kR1Near6));
    EXPECT_EQ(replies[0].IcmpType, 3);  // ICMPv6 time exceeded
    EXPECT_EQ(replies[1].Status, kIcmpTtlExpiredTransit);
    EXPECT_EQ(replies[1].Address, addressOf(DualStackChain::kR2Near6));
    EXPECT_GE(replies[1].RoundTripTime, std::uint32_t(kDelayMs));
    EXPECT_EQ(replies[2].Status, 0);
    EXPECT_EQ(replies[2].Address, addressOf(DualStackChain::kTarget6));
    EXPECT_EQ(replies[2].DataSize, 9);
    EXPECT_GE(replies[2].RoundTripMicroseconds, std::int64_t(kDelayMs) * 1000);
    // The target's replies leave it with hop limit 64 and cross both routers.
    EXPECT_EQ(replies[2].ReplyTtl, std::optional<std::uint8_t>(62));
    EXPECT_EQ(replies[3].Status, kIcmpRequestTimedOut);
    EXPECT_FALSE(replies[3].answered());
}

TEST_P(IcmpEcho, Ipv6UnreachableDestinationsGiveTheirStatusFromTheRouter) {
    struct Case {
        const char* destination;
        std::int32_t status;
    };
    const Case cases[] = {
        {"fd00:8::1", kIcmpNetUnreachable},
        {"fd00:8::2", kIcmpHostUnreachable},
        {"fd00:8::3", kIcmpHostUnreachable},
        {"fd00:8::4", kIcmpPortUnreachable},
    };
    for (const Case& c : cases) {
        const EchoReply reply = sendOne({addressOf(c.destination)});
        EXPECT_EQ(reply.Status, c.status) << c.destination;
        EXPECT_EQ(reply.Address, addressOf(DualStackChain::kR2Near6)) << c.destination;
        EXPECT_EQ(reply.IcmpType, 1) << c.destination;  // ICMPv6 destination unreachable
    }
}

TEST_P(IcmpEcho, HandleRefusesAnAddressOfTheOtherFamily) {
    const auto replies = chain_->client.within([] {
        LinuxIcmpService service;
        std::unique_ptr<EchoHandle> v4 = service.open(QAbstractSocket::IPv4Protocol);
        std::unique_ptr<EchoHandle> v6 = service.open(QAbstractSocket::IPv6Protocol);
        EchoRequestOptions options;
        options.Ttl = 64;
        const EchoReply a = *QCoro::waitFor(
            v4->send(addressOf(DualStackChain::kTarget6), "x", options, 405, 500, nullptr));
        const EchoReply b = *QCoro::waitFor(
            v6->send(addressOf(RoutedChain::kTarget), "x", options, 405, 500, nullptr));
        return std::pair{a, b};
    });
    EXPECT_EQ(replies.first.Status, kIcmpBadDestination);
    EXPECT_EQ(replies.second.Status, kIcmpBadDestination);
}

// Sends `count` echoes at once, spread over `handles` in turn, each to `targets` in turn with a
// payload of its own length, and gives each echo's reply in sending order.
QCoro::Task<std::vector<EchoReply>> sendAtOnce(std::vector<EchoHandle*> handles,
                                               std::vector<QHostAddress> targets, int count) {
    EchoRequestOptions options;
    options.Ttl = 64;
    std::vector<QCoro::Task<std::optional<EchoReply>>> sends;
    for (int i = 0; i < count; ++i)
        sends.push_back(handles[std::size_t(i) % handles.size()]->send(
            targets[std::size_t(i) % targets.size()], QByteArray(1 + i, char('a' + i % 26)), options,
            kEchoReplyBufferSize, 2000, nullptr));
    std::vector<EchoReply> replies;
    for (auto& send : sends) {
        const std::optional<EchoReply> reply = co_await send;
        replies.push_back(reply.value_or(EchoReply{}));
    }
    co_return replies;
}

TEST_P(IcmpEcho, SixtyFourEchoesInFlightOnSeveralHandlesEachGetTheirOwnAnswer) {
    // Every fourth echo goes to the silent network, the others to the target; on the raw path
    // every handle of a family shares the one socket opened at start.
    const std::vector<QHostAddress> targets6 = {
        addressOf(DualStackChain::kTarget6), addressOf(DualStackChain::kTarget6),
        addressOf(DualStackChain::kTarget6), addressOf(DualStackChain::kSilent6)};
    const bool raw = GetParam() == Kind::Raw;
    const auto [replies4, replies6] = chain_->client.within([&] {
        RawIcmpSockets shared;
        if (raw) {
            shared.ipv4 = std::make_shared<IcmpEchoSocket>(OpenRawIcmpSocket(AF_INET), AF_INET,
                                                           IcmpEchoSocket::Kind::Raw);
            shared.ipv6 = std::make_shared<IcmpEchoSocket>(OpenRawIcmpSocket(AF_INET6), AF_INET6,
                                                           IcmpEchoSocket::Kind::Raw);
        }
        LinuxIcmpService service(GetParam(), shared);
        std::vector<std::unique_ptr<EchoHandle>> owned4;
        std::vector<std::unique_ptr<EchoHandle>> owned6;
        std::vector<EchoHandle*> handles4;
        std::vector<EchoHandle*> handles6;
        for (int i = 0; i < 4; ++i) {
            owned4.push_back(service.open(QAbstractSocket::IPv4Protocol));
            owned6.push_back(service.open(QAbstractSocket::IPv6Protocol));
            handles4.push_back(owned4.back().get());
            handles6.push_back(owned6.back().get());
        }
        const std::vector<QHostAddress> v4only = {addressOf(RoutedChain::kTarget),
                                                  addressOf(RoutedChain::kTarget),
                                                  addressOf(RoutedChain::kTarget),
                                                  addressOf(RoutedChain::kSilent)};
        // Both families' echoes are in flight together: 64 over IPv4, 64 over IPv6.
        auto both = [&]() -> QCoro::Task<std::pair<std::vector<EchoReply>, std::vector<EchoReply>>> {
            QCoro::Task<std::vector<EchoReply>> four = sendAtOnce(handles4, v4only, 64);
            QCoro::Task<std::vector<EchoReply>> six = sendAtOnce(handles6, targets6, 64);
            std::vector<EchoReply> a = co_await four;
            std::vector<EchoReply> b = co_await six;
            co_return std::pair{a, b};
        };
        return QCoro::waitFor(both());
    });
    ASSERT_EQ(replies4.size(), 64u);
    ASSERT_EQ(replies6.size(), 64u);
    for (int i = 0; i < 64; ++i) {
        const bool silent = i % 4 == 3;
        const EchoReply& a = replies4[std::size_t(i)];
        const EchoReply& b = replies6[std::size_t(i)];
        if (silent) {
            EXPECT_EQ(a.Status, kIcmpRequestTimedOut) << i;
            EXPECT_EQ(b.Status, kIcmpRequestTimedOut) << i;
            continue;
        }
        EXPECT_EQ(a.Status, 0) << i;
        EXPECT_EQ(a.DataSize, 1 + i) << i;
        EXPECT_EQ(a.Address, addressOf(RoutedChain::kTarget)) << i;
        EXPECT_EQ(b.Status, 0) << i;
        EXPECT_EQ(b.DataSize, 1 + i) << i;
        EXPECT_EQ(b.Address, addressOf(DualStackChain::kTarget6)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Sockets, IcmpEcho, ::testing::Values(Kind::Datagram, Kind::Raw),
                         [](const auto& info) {
                             return std::string(info.param == Kind::Datagram ? "PingSocket"
                                                                             : "RawSocket");
                         });

TEST(IcmpEchoUnavailable, RefusedPingSocketGivesNoHandleAndSaysHowToAllowIt) {
    const std::string why = NetTestBed::unavailableReason();
    if (!why.empty()) GTEST_SKIP() << why;
    NetTestBed bed;
    test::NetNamespace& ns = bed.addNamespace("noicmp");
    bed.setPingGroupRange(ns, "1 0");
    const QString reason = ns.within([] {
        LinuxIcmpService service(LinuxIcmpService::SocketKind::Datagram);
        EXPECT_EQ(service.open(), nullptr);
        return service.unavailableReason();
    });
    EXPECT_TRUE(reason.contains(QStringLiteral("net.ipv4.ping_group_range")));
    EXPECT_TRUE(reason.contains(QStringLiteral("setcap cap_net_raw+p")));
}

}  // namespace
}  // namespace uvv
