// The texts, statistics and graph model of the Ping and Traceroute pages, over tables of attempt
// outcomes.
#include "icmp/core/EchoTexts.h"
#include "icmp/core/PingGraphModel.h"
#include "icmp/core/PingStatistics.h"
#include "icmp/core/TraceStatistics.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

namespace uvv {
namespace {

using Attempts = std::vector<std::optional<std::int64_t>>;
constexpr std::nullopt_t kLost = std::nullopt;

TEST(RoundTripText, TwoDecimalsBelowTenMillisecondsWholeMillisecondsFromThere) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0.00"},      {50, "0.05"},     {54, "0.05"},   {1234, "1.23"}, {9994, "9.99"},
        {9999, "10.00"},  {10000, "10"},    {10999, "10"},  {23456, "23"},  {2700000, "2700"},
        {-3, "0.00"},
    };
    for (const auto& [microseconds, text] : cases)
        EXPECT_EQ(RoundTripText(microseconds), QString::fromLatin1(text)) << microseconds;
}

TEST(EchoTexts, PercentAndMillisecondsAndIconMilliseconds) {
    EXPECT_EQ(PercentText(0), QStringLiteral("0"));
    EXPECT_EQ(PercentText(100), QStringLiteral("100"));
    EXPECT_EQ(PercentText(100.0 / 3), QStringLiteral("33.3"));
    EXPECT_EQ(PercentText(200.0 / 3), QStringLiteral("66.7"));
    EXPECT_EQ(PercentText(99.96), QStringLiteral("100"));
    EXPECT_EQ(MillisecondsText(1249), QStringLiteral("1.2"));
    EXPECT_EQ(MillisecondsText(0), QStringLiteral("0.0"));
    EXPECT_EQ(IconMilliseconds(10999), 10);
    EXPECT_EQ(IconMilliseconds(-5), 0);
    EXPECT_EQ(IconMilliseconds(std::int64_t(1) << 50), std::numeric_limits<std::int32_t>::max());
}

TEST(UnreachableText, SaysWhichKindOfDestinationUnreachableForEitherFamily) {
    const struct {
        const char* from;
        std::uint8_t type;
        std::uint8_t code;
        const char* text;
    } cases[] = {
        {"198.18.2.2", 3, 0, "Network Unreachable"},   {"198.18.2.2", 3, 1, "Host Unreachable"},
        {"198.18.2.2", 3, 2, "Protocol Unreachable"},  {"198.18.2.2", 3, 3, "Port Unreachable"},
        {"198.18.2.2", 3, 4, "Fragmentation Needed"},  {"198.18.2.2", 3, 5, "Source Route Failed"},
        {"198.18.2.2", 3, 9, "Communication Prohibited"},
        {"198.18.2.2", 3, 10, "Communication Prohibited"},
        {"198.18.2.2", 3, 13, "Communication Prohibited"},
        {"198.18.2.2", 3, 7, "Host Unreachable"},      {"198.18.2.2", 3, 11, "Network Unreachable"},
        {"fd00::1", 1, 0, "Network Unreachable"},      {"fd00::1", 1, 1, "Communication Prohibited"},
        {"fd00::1", 1, 3, "Host Unreachable"},         {"fd00::1", 1, 4, "Port Unreachable"},
        {"fd00::1", 1, 5, "Communication Prohibited"}, {"fd00::1", 1, 6, "Communication Prohibited"},
        // Not destination unreachable: time exceeded, the echo reply, ICMPv6's type 3, IPv4's
        // type 1.
        {"198.18.2.2", 11, 0, ""}, {"198.18.2.2", 0, 0, ""}, {"fd00::1", 3, 0, ""},
        {"fd00::1", 129, 0, ""},   {"198.18.2.2", 1, 0, ""},
    };
    for (const auto& c : cases) {
        EchoReply reply;
        reply.Address = QHostAddress(QString::fromLatin1(c.from));
        reply.IcmpType = c.type;
        reply.IcmpCode = c.code;
        EXPECT_EQ(UnreachableText(reply), QString::fromLatin1(c.text))
            << c.from << " " << int(c.type) << "/" << int(c.code);
        EXPECT_EQ(IsDestinationUnreachable(reply), *c.text != '\0') << c.from << " " << int(c.type);
    }
    EchoReply none;
    none.IcmpType = 3;
    EXPECT_FALSE(IsDestinationUnreachable(none));  // nothing answered
}

TEST(PingStatistics, LineAfterEachRunOfAttempts) {
    const struct {
        const char* name;
        Attempts attempts;
        const char* line;
    } cases[] = {
        {"nothing yet", {}, "0 Sent, 0 Received, 0% Loss"},
        {"all lost", {kLost, kLost, kLost}, "3 Sent, 0 Received, 100% Loss"},
        {"one received", {1234}, "1 Sent, 1 Received, 0% Loss, RTT Min/Avg/Max/Mdev = 1.2/1.2/1.2/0.0 ms"},
        {"mixed", {1000, kLost, 3000, kLost},
         "4 Sent, 2 Received, 50% Loss, RTT Min/Avg/Max/Mdev = 1.0/2.0/3.0/1.0 ms"},
        {"a third lost", {1500, 2500, kLost, 2000},
         "4 Sent, 3 Received, 25% Loss, RTT Min/Avg/Max/Mdev = 1.5/2.0/2.5/0.4 ms"},
        {"one of three lost", {100, kLost, 300},
         "3 Sent, 2 Received, 33.3% Loss, RTT Min/Avg/Max/Mdev = 0.1/0.2/0.3/0.1 ms"},
        {"one huge time", {500, 600, std::int64_t(3600) * 1000000},
         "3 Sent, 3 Received, 0% Loss, RTT Min/Avg/Max/Mdev = 0.5/1200000.4/3600000.0/1697056.0 ms"},
    };
    for (const auto& c : cases) {
        PingStatistics statistics;
        for (const auto& attempt : c.attempts) statistics.add(attempt);
        EXPECT_EQ(statistics.text(), QString::fromLatin1(c.line)) << c.name;
    }
}

TEST(PingStatistics, MdevIsThePopulationDeviationAndClearStartsOver) {
    PingStatistics statistics;
    for (std::int64_t t : {1000, 2000, 3000, 4000}) statistics.add(t);
    EXPECT_EQ(statistics.minimum(), 1000);
    EXPECT_EQ(statistics.maximum(), 4000);
    EXPECT_DOUBLE_EQ(statistics.average(), 2500);
    EXPECT_NEAR(statistics.mdev(), 1118.034, 0.001);  // sqrt(1.25e6), not the sample deviation
    statistics.clear();
    EXPECT_EQ(statistics.sent(), 0);
    EXPECT_EQ(statistics.text(), QStringLiteral("0 Sent, 0 Received, 0% Loss"));
}

TEST(PingGraphModel, PointsLinesAndLossMarksOfAKnownSeries) {
    PingGraphModel model;
    // 1, 2, lost, 4, 3 ms: scale 5 ms (the largest, 4 ms, and a tenth above it rounded up).
    for (const auto& t : Attempts{1000, 2000, kLost, 4000, 3000}) model.add(t);
    const PingPlot plot = model.plot(QRectF(10, 20, 100, 50), 10);
    EXPECT_DOUBLE_EQ(plot.scaleMicroseconds, 5000);
    ASSERT_EQ(plot.points.size(), 4u);
    EXPECT_EQ(plot.points[0], QPointF(10, 60));  // 1 of 5 ms up from the bottom (70)
    EXPECT_EQ(plot.points[1], QPointF(20, 50));
    EXPECT_EQ(plot.points[2], QPointF(40, 30));
    EXPECT_EQ(plot.points[3], QPointF(50, 40));
    ASSERT_EQ(plot.lines.size(), 2u);  // the loss breaks the line
    EXPECT_EQ(plot.lines[0], (std::vector<QPointF>{{10, 60}, {20, 50}}));
    EXPECT_EQ(plot.lines[1], (std::vector<QPointF>{{40, 30}, {50, 40}}));
    EXPECT_EQ(plot.lossX, std::vector<double>{30});
    ASSERT_TRUE(plot.averageY);
    EXPECT_DOUBLE_EQ(*plot.averageY, 70 - 2.5 / 5 * 50);
}

TEST(PingGraphModel, ShowsTheNewestAttemptsThatFitAndKeepsTheRunsAverage) {
    PingGraphModel model;
    for (int i = 0; i < 20; ++i) model.add(i == 19 ? std::optional<std::int64_t>() : 100 * (i + 1));
    // 31 px at 10 px apart hold 4 attempts: the 16th to the 19th answered, then the lost 20th.
    const PingPlot plot = model.plot(QRectF(0, 0, 31, 10), 10);
    ASSERT_EQ(plot.points.size(), 3u);
    EXPECT_EQ(plot.points[0].x(), 0);
    EXPECT_EQ(plot.lossX, std::vector<double>{30});
    EXPECT_DOUBLE_EQ(plot.scaleMicroseconds, 5000);  // 1.9 ms shown and a tenth above it
    EXPECT_DOUBLE_EQ(*model.averageMicroseconds(), 1000);

    PingGraphModel lost;
    lost.add(kLost);
    const PingPlot none = lost.plot(QRectF(0, 0, 100, 10), 4);
    EXPECT_TRUE(none.points.empty());
    EXPECT_FALSE(none.averageY);
    EXPECT_EQ(none.lossX, std::vector<double>{0});
    EXPECT_TRUE(PingGraphModel().plot(QRectF(0, 0, 100, 10), 4).lossX.empty());
}

TEST(PingGraphModel, KeepsABoundedNumberOfAttempts) {
    PingGraphModel model;
    for (std::size_t i = 0; i < PingGraphModel::kKept + 10; ++i) model.add(std::int64_t(i));
    EXPECT_EQ(model.attempts().size(), PingGraphModel::kKept);
    EXPECT_EQ(model.attempts().front(), std::int64_t(10));
}

TEST(PingGraphModel, NiceScales) {
    const std::pair<double, double> cases[] = {{0, 10}, {10, 10}, {11, 20}, {21, 50}, {51, 100},
                                               {1100, 2000}, {4400, 5000}, {5001, 10000}};
    for (const auto& [wanted, scale] : cases) EXPECT_DOUBLE_EQ(PingGraphModel::niceScale(wanted), scale) << wanted;
}

EchoReply answer(const char* from, std::int64_t microseconds) {
    EchoReply reply;
    reply.Address = QHostAddress(QString::fromLatin1(from));
    reply.RoundTripMicroseconds = microseconds;
    return reply;
}

TEST(TraceStatistics, PerHopLossTimesAndPathChanges) {
    TraceStatistics statistics;
    EXPECT_EQ(statistics.add(3, answer("198.18.2.2", 1500))->newAddress, true);
    EXPECT_FALSE(statistics.add(3, EchoReply{}));
    const auto again = statistics.add(3, answer("198.18.2.2", 2500));
    EXPECT_FALSE(again->newAddress);
    EXPECT_EQ(again->addressIndex, 0);
    const auto changed = statistics.add(3, answer("198.18.5.2", 2000));
    EXPECT_TRUE(changed->newAddress);
    EXPECT_EQ(changed->addressIndex, 1);

    const TraceHop* hop = statistics.hop(3);
    ASSERT_NE(hop, nullptr);
    EXPECT_EQ(hop->sent, 4);
    EXPECT_EQ(hop->received, 3);
    EXPECT_EQ(hop->addresses.size(), 2u);
    // Loss %, Sent, Last, Avg, Best, Worst, StDev (the sample deviation: 0.5 ms).
    EXPECT_EQ(hop->columnTexts(),
              QStringList({"25.0", "4", "2.0", "2.0", "1.5", "2.5", "0.5"}));
    EXPECT_EQ(statistics.hop(4), nullptr);

    statistics.add(4, EchoReply{});
    EXPECT_EQ(statistics.hop(4)->columnTexts(), QStringList({"100.0", "1", "", "", "", "", ""}));
    statistics.add(4, answer("198.18.3.2", 700));
    EXPECT_EQ(statistics.hop(4)->columnTexts(),
              QStringList({"50.0", "2", "0.7", "0.7", "0.7", "0.7", "0.0"}));
    statistics.add(4, EchoReply{});
    EXPECT_EQ(statistics.hop(4)->columnTexts()[2], QString());  // the latest probe was lost
}

}  // namespace
}  // namespace uvv
