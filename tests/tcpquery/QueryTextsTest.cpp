// Server entries, line ends and the text of replies that arrive in pieces.

#include "tcpquery/core/QueryTexts.h"

#include <gtest/gtest.h>

#include <vector>

namespace uvv {
namespace {

TEST(QueryTextsTest, TextAfterAndTimeServerHost) {
    EXPECT_EQ(TextAfter(QStringLiteral("(Boulder, CO) time.example"), u')'), QStringLiteral(" time.example"));
    EXPECT_EQ(TextAfter(QStringLiteral("no bracket"), u')'), QString());
    EXPECT_EQ(TextAfter(QStringLiteral("a)b)c"), u')'), QStringLiteral("b)c"));

    struct Case {
        const char* entry;
        const char* host;
    };
    const std::vector<Case> cases = {
        {"(Boulder, CO) time.example", "time.example"},
        {"  time.example  ", "time.example"},
        {"(Nowhere)", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeServerHost(QString::fromUtf8(c.entry)), QString::fromUtf8(c.host)) << c.entry;
}

TEST(QueryTextsTest, ConvertLineFeedsKeepsOneCrPerLineEnd) {
    EXPECT_EQ(ConvertLineFeeds(QStringLiteral("a\nb\r\nc\n")), QStringLiteral("a\r\nb\r\nc\r\n"));
    EXPECT_EQ(ConvertLineFeeds(QStringLiteral("\n\n")), QStringLiteral("\r\n\r\n"));
    EXPECT_EQ(ConvertLineFeeds(QStringLiteral("a\r\n")), QStringLiteral("a\r\n"));
}

// The same reply cut into pieces at every position gives the same text as in one piece.
TEST(QueryTextsTest, ReplyInPiecesReadsAsInOnePiece) {
    const QByteArray reply = "Domain: example\nName: J\xC3\xBCrgen\r\nEnd\r\n\nlast\r";
    const QString whole = ReceivedTextOf(reply);
    EXPECT_EQ(whole, QStringLiteral("Domain: example\r\nName: J\u00FCrgen\r\nEnd\r\n\r\nlast\r"));
    for (qsizetype a = 0; a <= reply.size(); ++a) {
        for (qsizetype b = a; b <= reply.size(); ++b) {
            ReplyText text;
            QString pieces = text.append(reply.left(a));
            pieces += text.append(reply.mid(a, b - a));
            pieces += text.append(reply.mid(b));
            pieces += text.finish();
            ASSERT_EQ(pieces, whole) << "cut at " << a << " and " << b;
        }
    }
}

TEST(QueryTextsTest, BytesThatAreNotUtf8ReadTheSameInAnyPieces) {
    const QByteArray reply("\x00\xF3\xF3\xF3\xE2\x82\xAC\xED\xA0\x80\xF0\x9F\x98\x80\xC0\xAF\xE2\x82", 18);
    const QString whole = ReceivedTextOf(reply);
    EXPECT_EQ(ShownReplyText(whole), QStringLiteral("\u2400\uFFFD\uFFFD\uFFFD\u20AC\uFFFD\uFFFD\uFFFD") +
                         QString::fromUcs4(U"\U0001F600", 1) + QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD"));
    for (qsizetype a = 0; a <= reply.size(); ++a) {
        ReplyText text;
        QString pieces = text.append(reply.left(a));
        pieces += text.append(reply.mid(a));
        pieces += text.finish();
        EXPECT_EQ(pieces, whole) << "cut at " << a;
    }
}

TEST(QueryTextsTest, ControlBytesShowAsSymbolsAndNeverEndTheText) {
    const QByteArray reply("a\0b\x07\tc\x7F\xFF" "d", 9);
    EXPECT_EQ(ReplyTextOf(reply), QStringLiteral("a\u2400b\u2407\tc\u2421\uFFFDd"));
}

// Every control character that would hide itself or turn the text around shows what it is, on
// several lines and on one; the received text keeps each as it came.
TEST(QueryTextsTest, C1AndBidirectionalControlsShowAndTheReceivedTextKeepsThem) {
    struct Case {
        QByteArray bytes;
        QString received;
        QString shown;
        QString oneLine;
    };
    const QString rlo = QString(QChar(0x202E));
    const std::vector<Case> cases = {
        {"before-\xE2\x80\xAE" "after-c1\n", QStringLiteral("before-") + rlo + QStringLiteral("after-c1\r\n"),
         QStringLiteral("before-[U+202E]after-c1\r\n"), QString::fromUtf8("before-[U+202E]after-c1\u21B5")},
        {"c1 \xC2\x85 \xC2\x9B" "end", QString::fromUtf8("c1 \u0085 \u009Bend"),
         QStringLiteral("c1 [U+0085] [U+009B]end"), QStringLiteral("c1 [U+0085] [U+009B]end")},
        {"iso\xE2\x81\xA6late\xE2\x81\xA9\tx\x1B[1m", QString::fromUtf8("iso\u2066late\u2069\tx\u001B[1m"),
         QString::fromUtf8("iso[U+2066]late[U+2069]\tx\u241B[1m"), QString::fromUtf8("iso[U+2066]late[U+2069] x\u241B[1m")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReceivedTextOf(c.bytes), c.received) << c.bytes.toStdString();
        EXPECT_EQ(ReplyTextOf(c.bytes), c.shown) << c.bytes.toStdString();
        EXPECT_EQ(OneLineTextOf(c.bytes), c.oneLine) << c.bytes.toStdString();
    }
}

}  // namespace
}  // namespace uvv
