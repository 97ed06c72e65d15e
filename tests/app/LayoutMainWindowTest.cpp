// The resize engine on the real main window: grow, shrink back, snap, minimize.
#include "WindowHarness.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace uvv {
namespace {

struct Places {
    QRect frame, table, start, stop, manage, exit;
    friend bool operator==(const Places&, const Places&) = default;
};

Places placesOf(test::WindowHarness& h) {
    auto rect = [&](const char* name) {
        QWidget* w = h.find<QWidget>(QLatin1String(name));
        return w ? w->geometry() : QRect();
    };
    return {rect("UtilFrame_1"), rect("DNSLV"),      rect("DNSQuery"),
            rect("DNSClear"),    rect("ManageHostsButton"), rect("ExitButton")};
}

bool resizeTo(test::WindowHarness& h, QSize size, QSize expected) {
    h.window().resize(size);
    return QTest::qWaitFor([&] { return h.window().size() == expected; }, 5000);
}

TEST(LayoutMainWindowTest, GrowingMovesTheTaggedControlsAndShrinkingRestoresThem) {
    test::WindowHarness h;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.window()));
    const QSize first = h.window().size();
    const Places before = placesOf(h);
    ASSERT_FALSE(before.start.isNull());
    ASSERT_TRUE(resizeTo(h, first + QSize(61, 30), first + QSize(61, 30)));
    const Places grown = placesOf(h);
    EXPECT_EQ(grown.frame.size(), before.frame.size() + QSize(61, 30));
    EXPECT_EQ(grown.table.size(), before.table.size() + QSize(61, 30));
    EXPECT_EQ(grown.manage.topLeft(), before.manage.topLeft() + QPoint(61, 30));
    EXPECT_EQ(grown.exit.topLeft(), before.exit.topLeft() + QPoint(61, 30));
    EXPECT_EQ(grown.start.top(), before.start.top() + 30);
    EXPECT_EQ(grown.stop.top(), before.stop.top() + 30);
    // Half of 61 px is 30.5 px: start and stop share it, the stop button moving by the start
    // button's growth.
    EXPECT_NEAR(grown.start.width() - before.start.width(), 30.5, 0.5);
    EXPECT_EQ(grown.stop.left() - before.stop.left(), grown.start.width() - before.start.width());
    ASSERT_TRUE(resizeTo(h, first, first));
    EXPECT_EQ(placesOf(h), before);
}

// The Ping page at the first size shows its whole statistics line (it wraps onto a second line
// within its label), and a taller window shares what it gains between the table and the graph.
TEST(LayoutMainWindowTest, PingStatisticsShowWholeAndTheGraphGrowsWithTheWindow) {
    test::WindowHarness h;
    h.selectTool(4);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.window()));
    auto* stats = h.find<QLabel>(QStringLiteral("PingStats"));
    ASSERT_NE(stats, nullptr);
    stats->setText(QStringLiteral("32767 Sent, 32767 Received, 100% Loss, RTT Min/Avg/Max/Mdev = "
                                  "59999.9/59999.9/59999.9/59999.9 ms"));
    EXPECT_LE(stats->heightForWidth(stats->width()), stats->height());
    EXPECT_LE(stats->geometry().bottom(), h.find<QWidget>(QStringLiteral("PingStart"))->geometry().top());

    auto rect = [&](const char* name) { return h.find<QWidget>(QLatin1String(name))->geometry(); };
    const QRect table = rect("PINGLV"), graph = rect("PingGraph"), line = rect("PingStats");
    const QSize first = h.window().size();
    ASSERT_TRUE(resizeTo(h, first + QSize(0, 200), first + QSize(0, 200)));
    EXPECT_EQ(rect("PINGLV").height(), table.height() + 100);
    EXPECT_EQ(rect("PingGraph").top(), graph.top() + 100);
    EXPECT_EQ(rect("PingGraph").height(), graph.height() + 100);
    EXPECT_EQ(rect("PingStats").top(), line.top() + 200);
    EXPECT_LT(rect("PINGLV").bottom(), rect("PingGraph").top());
    EXPECT_LT(rect("PingGraph").bottom(), rect("PingStats").top());
}

TEST(LayoutMainWindowTest, DraggingSmallerSnapsBackAndMinimizingChangesNothing) {
    test::WindowHarness h;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.window()));
    const QSize first = h.window().size();
    const Places before = placesOf(h);
    ASSERT_TRUE(resizeTo(h, first - QSize(100, 80), first));
    EXPECT_EQ(placesOf(h), before);

    h.window().showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.window().isMinimized(); }, 2000));
    h.window().showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.window().isMinimized(); }, 2000));
    EXPECT_EQ(placesOf(h), before);
}

TEST(LayoutMainWindowTest, ColumnsFollowTheTableAfterAResize) {
    test::WindowHarness h;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.window()));
    auto* table = h.find<QTreeWidget>(u"DNSLV"_qs);
    ASSERT_NE(table, nullptr);
    const int before = table->header()->sectionSize(0);
    const QSize first = h.window().size();
    ASSERT_TRUE(resizeTo(h, first + QSize(240, 0), first + QSize(240, 0)));
    EXPECT_GT(table->header()->sectionSize(0), before);
}

}  // namespace
}  // namespace uvv
