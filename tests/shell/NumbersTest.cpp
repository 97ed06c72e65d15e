#include "shell/core/AppInfo.h"
#include "shell/core/Numbers.h"

#include <gtest/gtest.h>

namespace uvv {
namespace {

TEST(Numbers, LeadingNumberReadsTheNumericPrefix) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"3", 3},       {" 12abc", 12}, {".5", 0.5},  {"-1", -1},  {"2.5", 2.5},   {"abc", 0},
        {"", 0},        {"  ", 0},      {"1e3", 1000}, {"1e", 1},  {"+7x", 7},     {"-.25", -0.25},
        {"32768", 32768}, {"5.", 5},    {".", 0},     {"-", 0},    {"1.2.3", 1.2},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(Numbers, RoundHalfEven) {
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(2.6), 3);
    EXPECT_EQ(roundHalfEven(0.49), 0);
    EXPECT_EQ(roundHalfEven(1e30), std::numeric_limits<std::int64_t>::max());
}

TEST(AppInfo, CaptionCarriesTheVersionWithThreeDigitRevision) {
    EXPECT_EQ(windowCaption(), QStringLiteral("DOD Uvazeza Vuvor (V4.0.006)"));
}

}  // namespace
}  // namespace uvv
