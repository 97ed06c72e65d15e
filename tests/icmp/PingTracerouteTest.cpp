#include "icmp/ScriptedIcmpService.h"
#include "icmp/core/IcmpStatus.h"
#include "icmp/core/PingTraceroute.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

namespace uvv {
namespace {

using test::ScriptedIcmpService;

TEST(GetIcmpStatusText, MapsEveryCodeOfTheTableAndNothingElse) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {-1, "bad IP format"},          {0, "success"},
        {500, "ping timeout"},          {11001, "buffer too small"},
        {11002, "network unreachable"}, {11003, "host unreachable"},
        {11004, "protocol unreachable"}, {11005, "port unreachable"},
        {11006, "no resources"},        {11007, "bad option"},
        {11008, "hardware error"},      {11009, "packet too big"},
        {11010, "request timed out"},   {11011, "bad request"},
        {11012, "bad route"},           {11013, "ttl expired transit"},
        {11014, "ttl expired reassem"}, {11015, "parameter problem"},
        {11016, "source quench"},       {11017, "option too big"},
        {11018, "bad destination"},     {11019, "address deleted"},
        {11020, "special mtu change"},  {11021, "mtu change"},
        {11022, "unload"},              {11023, "address added"},
        {11050, "general failure"},     {11255, "pending"},
        {-2, "unknown  msg returned"},  {1, "unknown  msg returned"},
        {501, "unknown  msg returned"}, {11000, "unknown  msg returned"},
        {11024, "unknown  msg returned"}, {11049, "unknown  msg returned"},
        {11051, "unknown  msg returned"}, {11254, "unknown  msg returned"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(GetIcmpStatusText(code), QString::fromLatin1(text)) << code;
}

TEST(TitleCase, UpperCasesTheFirstCharacterAndEveryOneAfterABlank) {
    const std::pair<const char*, const char*> cases[] = {
        {"request timed out", "Request Timed Out"},
        {"bad IP format", "Bad Ip Format"},
        {"ttl expired transit", "Ttl Expired Transit"},
        {"unknown  msg returned", "Unknown  Msg Returned"},
        {"SUCCESS", "Success"},
        {" leading", " Leading"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TitleCase(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

class SendIcmpEchoTest : public ::testing::Test {
protected:
    ScriptedIcmpService service;
    PingTraceroute engine{service};
};

TEST_F(SendIcmpEchoTest, AddressThatDoesNotParseSendsNothingAndLeavesTheReply) {
    engine.options().Ttl = 17;
    for (const char* address : {"", "host.example", "255.255.255.255", "10.0.0.300", "2001:db8::g",
                                "[2001:db8::1", "1:2:3:4:5:6:7:8:9"}) {
        EchoReply reply;
        reply.Status = 1234;
        reply.Address = QHostAddress(QStringLiteral("1.2.3.4"));
        reply.RoundTripTime = 99;
        reply.DataSize = 7;
        EXPECT_EQ(*QCoro::waitFor(engine.SendIcmpEcho(QString::fromLatin1(address), QStringLiteral("PING"), reply, 64, nullptr)),
                  -1)
            << address;
        EXPECT_EQ(reply.Status, 1234);
        EXPECT_EQ(reply.Address, QHostAddress(QStringLiteral("1.2.3.4")));
        EXPECT_EQ(reply.RoundTripTime, 99u);
        EXPECT_EQ(reply.DataSize, 7);
    }
    EXPECT_EQ(engine.options().Ttl, 17);
    EXPECT_EQ(service.opened, 0);
    EXPECT_TRUE(service.sends().isEmpty());
}

TEST_F(SendIcmpEchoTest, EchoesOfARunShareOneHandleUntilItIsReleased) {
    service.addReply(0, {198, 18, 3, 2}, 21, 4);
    service.addReply(11013, {198, 18, 2, 2}, 12, 0);
    EchoReply reply;
    EXPECT_EQ(*QCoro::waitFor(engine.SendIcmpEcho(QStringLiteral("198.18.3.2"), QStringLiteral("PING"), reply, 64, nullptr)), 0);
    EXPECT_EQ(reply.Address, QHostAddress(QStringLiteral("198.18.3.2")));
    EXPECT_EQ(reply.RoundTripTime, 21u);
    EXPECT_EQ(reply.DataSize, 4);
    EXPECT_EQ(*QCoro::waitFor(engine.SendIcmpEcho(QStringLiteral("198.18.3.2"), QStringLiteral("TR"), reply, 2, nullptr)),
              11013);
    EXPECT_EQ(reply.Address, QHostAddress(QStringLiteral("198.18.2.2")));

    const auto sends = service.sends();
    ASSERT_EQ(sends.size(), 2);
    EXPECT_EQ(sends[0].destination, QHostAddress(QStringLiteral("198.18.3.2")));
    EXPECT_EQ(sends[0].data, QByteArray("PING"));
    EXPECT_EQ(sends[0].options.Ttl, 64);
    EXPECT_EQ(sends[0].options.Tos, 0);
    EXPECT_EQ(sends[0].options.Flags, 0);
    EXPECT_EQ(sends[0].options.OptionsSize, 0);
    EXPECT_EQ(sends[0].replyBufferSize, 405);
    EXPECT_EQ(sends[0].timeoutMs, 500);
    EXPECT_EQ(sends[1].options.Ttl, 2);
    // One handle served both echoes and stays open for the next, until the run releases it.
    EXPECT_EQ(service.opened, 1);
    EXPECT_EQ(service.closed, 0);
    EXPECT_EQ(service.families, QList<IcmpService::Family>({QAbstractSocket::IPv4Protocol}));
    engine.releaseHandles();
    EXPECT_EQ(service.closed, 1);
    // An IPv6 echo takes a handle of its own family; the next IPv4 echo opens a fresh one.
    *QCoro::waitFor(engine.SendIcmpEcho(QStringLiteral("2001:db8::1"), QStringLiteral("A"), reply, 9, nullptr));
    *QCoro::waitFor(engine.SendIcmpEcho(QStringLiteral("198.18.3.2"), QStringLiteral("B"), reply, 9, nullptr));
    EXPECT_EQ(service.families,
              QList<IcmpService::Family>({QAbstractSocket::IPv4Protocol, QAbstractSocket::IPv6Protocol,
                                          QAbstractSocket::IPv4Protocol}));
    engine.releaseHandles();
    EXPECT_EQ(service.opened, 3);
    EXPECT_EQ(service.closed, 3);
    // The options keep the time-to-live of the latest request.
    EXPECT_EQ(engine.options().Ttl, 9);
}

TEST_F(SendIcmpEchoTest, PayloadIsOneBytePerCharacter) {
    EchoReply reply;
    *QCoro::waitFor(engine.SendIcmpEcho(QStringLiteral("10.0.0.1"), QStringLiteral("caf\u00e9 \u20ac"), reply, 1, nullptr));
    ASSERT_EQ(service.sends().size(), 1);
    EXPECT_EQ(service.sends()[0].data, QByteArray("caf\xe9 ?"));
}

TEST_F(SendIcmpEchoTest, NoHandleGivesGeneralFailureAndStillKeepsTheTtl) {
    service.openFails = true;
    EchoReply reply;
    reply.Address = QHostAddress(QStringLiteral("9.9.9.9"));
    reply.RoundTripTime = 5;
    EXPECT_EQ(*QCoro::waitFor(engine.SendIcmpEcho(QStringLiteral("198.18.3.2"), QStringLiteral("PING"), reply, 64, nullptr)),
              11050);
    EXPECT_EQ(reply.Status, 11050);
    EXPECT_TRUE(reply.Address.isNull());
    EXPECT_EQ(reply.RoundTripTime, 0u);
    EXPECT_EQ(engine.options().Ttl, 64);
    EXPECT_FALSE(engine.unavailableReason().isEmpty());
    EXPECT_TRUE(service.sends().isEmpty());
}

TEST_F(SendIcmpEchoTest, TimeToLiveOutsideTheByteIsRefusedBeforeSending) {
    engine.options().Ttl = 9;
    for (std::int16_t ttl : {std::int16_t{-1}, std::int16_t{256}}) {
        EchoReply reply;
        EXPECT_EQ(*QCoro::waitFor(engine.SendIcmpEcho(QStringLiteral("10.0.0.1"), QStringLiteral("x"), reply, ttl, nullptr)),
                  11007);
    }
    EXPECT_EQ(engine.options().Ttl, 9);
    EXPECT_TRUE(service.sends().isEmpty());
}

TEST_F(SendIcmpEchoTest, TraceroutesShareTheOptionsOnOneHandle) {
    service.addReply(11013, {198, 18, 2, 2}, 3, 0);
    auto handle = engine.openHandle();
    ASSERT_TRUE(handle);
    engine.options().Ttl = 2;
    EchoReply reply;
    reply = *QCoro::waitFor(
        engine.sendOnHandle(*handle, QHostAddress(QStringLiteral("198.18.3.2")), QByteArray("TR"), 405, 2700, nullptr));
    EXPECT_EQ(reply.Status, 11013);
    ASSERT_EQ(service.sends().size(), 1);
    EXPECT_EQ(service.sends()[0].options.Ttl, 2);
    EXPECT_EQ(service.sends()[0].timeoutMs, 2700);
}

TEST_F(SendIcmpEchoTest, IPv6LiteralsGoOutOnAnIPv6HandleWithTheGivenTimeOut) {
    const struct {
        const char* typed;
        const char* destination;
    } cases[] = {
        {"2001:db8::1", "2001:db8::1"},
        {"[fd00::5]", "fd00::5"},
        {"FD00:0:0:0:0:0:0:7", "fd00::7"},
    };
    for (const auto& c : cases) {
        EchoReply reply;
        EXPECT_EQ(*QCoro::waitFor(engine.SendIcmpEcho(QString::fromLatin1(c.typed), QStringLiteral("PING"),
                                                      reply, 64, nullptr, 1500)),
                  11010)
            << c.typed;
    }
    const auto sends = service.sends();
    ASSERT_EQ(sends.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sends[i].destination, QHostAddress(QString::fromLatin1(cases[i].destination)));
        EXPECT_EQ(sends[i].timeoutMs, 1500);
    }
    EXPECT_EQ(service.families, QList<IcmpService::Family>(1, QAbstractSocket::IPv6Protocol));
}

TEST(EchoTimeoutOf, TakesWholeMillisecondsWithinTheRange) {
    const struct {
        const char* text;
        std::optional<int> timeout;
    } cases[] = {
        {"500", 500},     {" 600 ms", 600}, {"1", 1},          {"60000", 60000},
        {"2.5", 2},       {"0.5", std::nullopt}, {"0", std::nullopt}, {"-5", std::nullopt},
        {"abc", std::nullopt}, {"", std::nullopt}, {"60001", std::nullopt}, {"1e9", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(EchoTimeoutOf(QString::fromLatin1(c.text)), c.timeout) << c.text;
}

}  // namespace
}  // namespace uvv
