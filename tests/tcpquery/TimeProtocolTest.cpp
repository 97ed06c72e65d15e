// The time protocol's reply read against the machine's clock, and its text read back.

#include "tcpquery/core/TimeProtocol.h"

#include <gtest/gtest.h>

#include <vector>

namespace uvv {
namespace {

QByteArray bytes(quint32 v) {
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(b, 4);
}

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

TEST(TimeProtocolTest, ReadsTheCountInTheEraNearestTheClock) {
    struct Case {
        quint32 value;
        double delay;
        QDateTime machine;
        QDateTime expected;
    };
    const QDateTime today = utc(2026, 12, 13, 4, 0, 0);
    const QDateTime afterWrap = utc(2036, 3, 1);
    const std::vector<Case> cases = {
        {2840140800u, 0, today, utc(1990, 1, 1)},
        {0xFFFFFFFFu, 0, today, utc(2036, 2, 7, 6, 28, 15)},
        {0xFFFFFFFFu, 0, afterWrap, utc(2036, 2, 7, 6, 28, 15)},
        // After the wrap the count starts again at 0: 2036-02-07 06:28:16.
        {0u, 0, afterWrap, utc(2036, 2, 7, 6, 28, 16)},
        {100u, 0, afterWrap, utc(2036, 2, 7, 6, 29, 56)},
        {0u, 0, utc(2036, 2, 7, 6, 28, 10), utc(2036, 2, 7, 6, 28, 16)},
        {0xFFFFFFF0u, 0, utc(2036, 2, 7, 6, 28, 20), utc(2036, 2, 7, 6, 28, 0)},
        // Today's count, with delays rounded half to even: 1.5 -> 2, 0.5 -> 0, 2.5 -> 2.
        {3974659200u, 1.5, today, utc(2025, 12, 14, 0, 0, 2)},
        {3974659200u, 0.5, today, utc(2025, 12, 14, 0, 0, 0)},
        {3974659200u, 2.5, today, utc(2025, 12, 14, 0, 0, 2)},
        // Values the 32-bit arithmetic could not hold are read in this era too.
        {692657151u, 0, utc(1925, 1, 1), utc(1921, 12, 13, 20, 45, 51)},
    };
    for (const Case& c : cases) {
        const auto got = DecodeTimeValue(bytes(c.value), c.delay, c.machine);
        ASSERT_TRUE(got.has_value()) << c.value;
        EXPECT_EQ(*got, c.expected) << c.value << " at " << c.machine.toString(Qt::ISODate).toStdString()
                                    << " gave " << got->toString(Qt::ISODate).toStdString();
    }
}

TEST(TimeProtocolTest, RepliesOfOtherLengthsAreInvalid) {
    for (const QByteArray& reply : {QByteArray(), QByteArray("abc"), QByteArray("abcde"),
                                     QByteArray("Sun Dec 13 04:00:00 2026\r\n")})
        EXPECT_FALSE(DecodeTimeValue(reply, 0, utc(2026, 12, 13)).has_value()) << reply.size();
    // Bytes that look like blanks and line ends are four bytes like any others.
    EXPECT_TRUE(DecodeTimeValue(QByteArray(" \r\n ", 4), 0, utc(2026, 12, 13)).has_value());
}

TEST(TimeProtocolTest, TimeTextKeepsSecondsAndFullYearAndReadsBack) {
    for (const char* name : {"en_US", "en_GB", "de_DE", "fr_FR", "ja_JP", "C"}) {
        const QLocale locale{QString::fromLatin1(name)};
        for (const QDateTime& t : {utc(2026, 12, 13, 4, 5, 9), utc(1999, 1, 2, 23, 59, 59),
                                   utc(1990, 1, 1), utc(2036, 2, 7, 6, 28, 15)}) {
            const QString text = TimeValueText(t, locale);
            EXPECT_TRUE(text.contains(QString::number(t.date().year()))) << name << " " << text.toStdString();
            const auto back = ReadTimeValueText(text, locale);
            ASSERT_TRUE(back.has_value()) << name << " " << text.toStdString();
            EXPECT_EQ(*back, t) << name << " " << text.toStdString();
        }
        EXPECT_EQ(TimeValueText(utc(1990, 1, 1), locale).contains(u':'), false) << name;
        EXPECT_FALSE(ReadTimeValueText(QStringLiteral("not a time"), locale).has_value());
        EXPECT_FALSE(ReadTimeValueText(QString(), locale).has_value());
    }
}

// The clock is set to the decoded time plus what passed since the reply arrived.
TEST(TimeProtocolTest, ClockSettingTimeAddsTheTimeSinceTheReply) {
    using namespace std::chrono_literals;
    const QDateTime decoded = utc(2026, 12, 13, 4, 5, 9);
    struct Case {
        std::chrono::nanoseconds since;
        QDateTime expected;
    };
    const std::vector<Case> cases = {
        {0ns, decoded},
        {27s, utc(2026, 12, 13, 4, 5, 36)},
        {1500ms, decoded.addMSecs(1500)},
        {2h + 1s, utc(2026, 12, 13, 6, 5, 10)},
        {-5s, decoded},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClockSettingTime(decoded, c.since), c.expected) << c.since.count();
}

}  // namespace
}  // namespace uvv
