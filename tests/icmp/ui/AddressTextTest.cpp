#include "icmp/ui/AddressText.h"

#include <gtest/gtest.h>

namespace uvv {
namespace {

TEST(AddressTextTest, IsValidIPNeedsFourNumbersFrom0To255) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"10.0.0.5", true},       {"0.0.0.0", true},       {"255.255.255.255", true},
        {" 10 . 0 . 0 . 5 ", true}, {"+1.2.3.4", true},     {"10.0.0.256", false},
        {"10.0.0", false},        {"10.0.0.5.1", false},   {"10..0.5", false},
        {"10.0.0.", false},       {"", false},             {"a.b.c.d", false},
        {"10.0.0.-1", false},     {"10.0.0.5x", false},    {"10.0.0.99999999999999999999", false},
        {"1 0.0.0.5", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidIP(QString::fromLatin1(c.text)), c.valid) << c.text;
}

TEST(AddressTextTest, SplitsAtTheLastDelimiter) {
    const struct {
        const char* text;
        char delimiter;
        const char* before;
        const char* after;
    } cases[] = {
        {"10.0.0.5", '.', "10.0.0", "5"},
        {"10.0.0.", '.', "10.0.0", ""},
        {".5", '.', "", "5"},
        {"no delimiter", '.', "", ""},
        {"", '.', "", ""},
        {"a@b@c", '@', "a@b", "c"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(TextBeforeLast(text, QChar::fromLatin1(c.delimiter)), QString::fromLatin1(c.before))
            << c.text;
        EXPECT_EQ(TextAfterLast(text, QChar::fromLatin1(c.delimiter)), QString::fromLatin1(c.after))
            << c.text;
    }
}

}  // namespace
}  // namespace uvv
