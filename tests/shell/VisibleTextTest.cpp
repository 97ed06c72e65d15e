// Outside text shows every control character it holds, C1 and bidirectional ones included.
#include "shell/core/VisibleText.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace uvv {
namespace {

TEST(VisibleText, EveryHiddenControlShowsAndTheRestStays) {
    const struct {
        QString received;
        QString shown;
    } cases[] = {
        {QStringLiteral("plain text"), QStringLiteral("plain text")},
        {QString(QChar(0)) + u'a', QString(QChar(0x2400)) + u'a'},
        {QStringLiteral("esc\x1B[31m"), QStringLiteral("esc\u241B[31m")},
        {QStringLiteral("del\x7F"), QStringLiteral("del\u2421")},
        {QStringLiteral("nel\u0085end"), QStringLiteral("nel[U+0085]end")},
        {QStringLiteral("after-\u202Ec1"), QStringLiteral("after-[U+202E]c1")},
        {QStringLiteral("\u2066iso\u2069"), QStringLiteral("[U+2066]iso[U+2069]")},
        // Near the ranges but not in them: shown as they are.
        {QStringLiteral("\u00A0\u2029\u202F\u206A"), QStringLiteral("\u00A0\u2029\u202F\u206A")},
        {QStringLiteral("caf\u00E9 \u20AC"), QStringLiteral("caf\u00E9 \u20AC")},
    };
    for (const auto& c : cases) EXPECT_EQ(ShowControls(c.received), c.shown) << c.received.toStdString();
}

TEST(VisibleText, KeptControlsStayForATextBox) {
    EXPECT_EQ(ShowControls(QStringLiteral("a\tb\r\nc\x01"), u"\t\r\n"),
              QStringLiteral("a\tb\r\nc\u2401"));
    EXPECT_EQ(ShowControls(QStringLiteral("a\tb")), QStringLiteral("a\u2409b"));
}

}  // namespace
}  // namespace uvv
