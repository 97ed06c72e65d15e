// The fifteen layout codes as a table of cases.
#include "shell/core/LayoutRules.h"

#include <gtest/gtest.h>

namespace uvv {
namespace {

TEST(LayoutRulesTest, EachCodeMovesItsSidesByTheChange) {
    const LayoutBox start{1000, 2000, 3000, 4000};
    const struct {
        const char* code;
        LayoutBox expected;
    } cases[] = {
        {"R", {1000, 2000, 4000, 4400}},
        {"RH", {1000, 2000, 4000, 4200}},
        {"WTH", {1000, 2200, 4000, 4200}},
        {"M", {2000, 2400, 3000, 4000}},
        {"W", {1000, 2000, 4000, 4000}},
        {"WT", {1000, 2400, 4000, 4000}},
        {"WT2", {1000, 2400, 3500, 4000}},
        {"T", {1000, 2400, 3000, 4000}},
        {"L", {2000, 2000, 3000, 4000}},
        {"L2", {1500, 2000, 3000, 4000}},
        {"W2", {1000, 2000, 3500, 4000}},
        {"WL2", {1500, 2000, 3500, 4400}},
        {"WL2NH", {1500, 2400, 3500, 4000}},
        {"StartButton", {1000, 2400, 3500, 4000}},
        {"StopButton", {1500, 2400, 3500, 4000}},
        {"FindFrame", {1000, 2000, 8850, 4400}},
        {"RenameFrame", {1000, 2400, 8850, 4000}},
    };
    for (const auto& c : cases) {
        LayoutBox box = start;
        EXPECT_TRUE(ApplyLayoutCode(QString::fromLatin1(c.code), box, 1000, 400, 9000)) << c.code;
        EXPECT_EQ(box, c.expected) << c.code;
    }
}

TEST(LayoutRulesTest, OtherCodesLeaveTheControlAlone) {
    for (const char* code : {"", "r", "m", "startbutton", "R ", " M", "X", "WL3"}) {
        LayoutBox box{1, 2, 3, 4};
        EXPECT_FALSE(ApplyLayoutCode(QString::fromLatin1(code), box, 1000, 400, 9000)) << code;
        EXPECT_EQ(box, (LayoutBox{1, 2, 3, 4})) << code;
    }
}

TEST(LayoutRulesTest, OddWidthChangesMoveByExactHalves) {
    LayoutBox stop{3420, 4260, 3180, 390};
    ApplyLayoutCode(u"StopButton"_qs, stop, 1001, 0, 0);
    EXPECT_DOUBLE_EQ(stop.left, 3920.5);
    EXPECT_DOUBLE_EQ(stop.width, 3680.5);
    ApplyLayoutCode(u"StopButton"_qs, stop, -1001, 0, 0);
    EXPECT_EQ(stop, (LayoutBox{3420, 4260, 3180, 390}));
}

TEST(LayoutRulesTest, RefusedWritesAreSkippedAndTheOthersStillHappen) {
    const struct {
        const char* code;
        double dW, dH, windowWidth;
        LayoutBox expected;
    } cases[] = {
        // The width would become negative: kept; the height still grows.
        {"R", -5000, 400, 9000, {1000, 2000, 3000, 4400}},
        // The height would become negative: kept; the width still changes.
        {"R", 100, -5000, 9000, {1000, 2000, 3100, 4000}},
        {"WL2", -7000, 0, 9000, {-2500, 2000, 3000, 4000}},
        {"FindFrame", 0, 400, 100, {1000, 2000, 3000, 4400}},
        {"RenameFrame", 0, 400, 100, {1000, 2400, 3000, 4000}},
        // Positions may go negative.
        {"M", -5000, -5000, 9000, {-4000, -3000, 3000, 4000}},
    };
    for (const auto& c : cases) {
        LayoutBox box{1000, 2000, 3000, 4000};
        ApplyLayoutCode(QString::fromLatin1(c.code), box, c.dW, c.dH, c.windowWidth);
        EXPECT_EQ(box, c.expected) << c.code << " " << c.dW << " " << c.dH;
    }
}

}  // namespace
}  // namespace uvv
