// The resize engine on a small window whose controls carry layout codes.
#include "shell/ui/LayoutEngine.h"

#include <QFrame>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace uvv {
namespace {

class TaggedWindow : public QWidget {
public:
    LayoutEngine engine{this, [this] { ++afterPasses; }};
    int afterPasses = 0;
    QFrame* frame = add<QFrame>("frame", "R", {4, 4, 450, 318});
    QPushButton* start = add<QPushButton>("start", "StartButton", {10, 284, 212, 26});
    QPushButton* stop = add<QPushButton>("stop", "StopButton", {228, 284, 212, 26});
    QPushButton* exit = add<QPushButton>("exit", "M", {400, 340, 50, 40});
    QFrame* lights = add<QFrame>("lights", "L", {420, 2, 30, 12});
    QPushButton* plain = add<QPushButton>("plain", nullptr, {10, 340, 60, 30});
    QPushButton* lower = add<QPushButton>("lower", "m", {80, 340, 60, 30});
    QPushButton* inner = nullptr;

    TaggedWindow() {
        inner = new QPushButton(frame);
        inner->setGeometry(10, 20, 100, 24);
        inner->setProperty("Tag", u"WT2"_qs);
        resize(458, 390);
    }

    template <typename T>
    T* add(const char* name, const char* tag, QRect r) {
        auto* w = new T(this);
        w->setObjectName(QLatin1String(name));
        if (tag != nullptr) w->setProperty("Tag", QString::fromLatin1(tag));
        w->setGeometry(r);
        return w;
    }

    QList<QRect> places() const {
        QList<QRect> list;
        for (const QWidget* w : {(QWidget*)frame, (QWidget*)start, (QWidget*)stop, (QWidget*)exit,
                                 (QWidget*)lights, (QWidget*)plain, (QWidget*)lower,
                                 (QWidget*)inner}) {
            list << w->geometry();
        }
        return list;
    }

protected:
    void resizeEvent(QResizeEvent*) override { engine.handleResize(); }
};

bool resizeTo(TaggedWindow& w, QSize size, QSize expected) {
    w.resize(size);
    return QTest::qWaitFor([&] { return w.size() == expected && w.engine.LastWidth == expected.width() * 15; }, 5000);
}

TEST(LayoutEngineTest, FirstShowIsTheBaselineAndMovesNothing) {
    TaggedWindow w;
    const auto before = w.places();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.engine.InitialWidth, 458 * 15);
    EXPECT_EQ(w.engine.InitialHeight, 390 * 15);
    EXPECT_EQ(w.engine.LastWidth, 458 * 15);
    EXPECT_EQ(w.engine.LastHeight, 390 * 15);
    EXPECT_EQ(w.places(), before);
    EXPECT_EQ(w.afterPasses, 0);
}

TEST(LayoutEngineTest, GrowingMovesEachCodeByItsRule) {
    TaggedWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // 60 x 30 pixels: 900 x 450 twips.
    ASSERT_TRUE(resizeTo(w, {518, 420}, {518, 420}));
    EXPECT_EQ(w.frame->geometry(), QRect(4, 4, 510, 348));
    EXPECT_EQ(w.start->geometry(), QRect(10, 314, 242, 26));
    EXPECT_EQ(w.stop->geometry(), QRect(258, 314, 242, 26));
    EXPECT_EQ(w.exit->geometry(), QRect(460, 370, 50, 40));
    EXPECT_EQ(w.lights->geometry(), QRect(480, 2, 30, 12));
    EXPECT_EQ(w.plain->geometry(), QRect(10, 340, 60, 30)) << "no code: stays";
    EXPECT_EQ(w.lower->geometry(), QRect(80, 340, 60, 30)) << "codes match in letter case";
    EXPECT_EQ(w.inner->geometry(), QRect(10, 50, 130, 24)) << "controls inside frames follow too";
    EXPECT_GE(w.afterPasses, 1);
}

TEST(LayoutEngineTest, GrowingAndShrinkingBackRestoresTheFirstLayout) {
    TaggedWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const auto first = w.places();
    // Odd steps leave half pixels on the way; the exact places bring everything back.
    for (const QSize s : {QSize(459, 391), QSize(525, 397), QSize(526, 400), QSize(633, 611),
                          QSize(461, 393), QSize(458, 390)}) {
        ASSERT_TRUE(resizeTo(w, s, s)) << s.width() << "x" << s.height();
    }
    EXPECT_EQ(w.places(), first);
}

TEST(LayoutEngineTest, OddGrowthMovesStopButtonsByHalfAPixelRounded) {
    TaggedWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(resizeTo(w, {459, 390}, {459, 390}));
    // Half of 15 twips is 7.5: the stop button stands at 228.5 px, written rounded to even.
    EXPECT_EQ(w.stop->geometry().x(), 228);
    ASSERT_TRUE(resizeTo(w, {460, 390}, {460, 390}));
    EXPECT_EQ(w.stop->geometry().x(), 229);
    EXPECT_EQ(w.stop->geometry().width(), 213);
}

TEST(LayoutEngineTest, DraggingSmallerSnapsBackToTheFirstSize) {
    TaggedWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const auto first = w.places();
    ASSERT_TRUE(resizeTo(w, {600, 500}, {600, 500}));
    ASSERT_TRUE(resizeTo(w, {300, 200}, {458, 390}));
    EXPECT_EQ(w.size(), QSize(458, 390));
    EXPECT_EQ(w.places(), first);
    // Too narrow only: the height is kept.
    ASSERT_TRUE(resizeTo(w, {400, 450}, {458, 450}));
    EXPECT_EQ(w.engine.LastHeight, 450 * 15);
}

TEST(LayoutEngineTest, MinimizingAndRestoringLeavesEveryControlInPlace) {
    TaggedWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(resizeTo(w, {500, 420}, {500, 420}));
    const auto before = w.places();
    const auto last = std::pair(w.engine.LastWidth, w.engine.LastHeight);
    w.showMinimized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isMinimized(); }, 2000));
    w.engine.handleResize();  // a resize seen while minimized
    EXPECT_EQ(w.places(), before);
    EXPECT_EQ(std::pair(w.engine.LastWidth, w.engine.LastHeight), last);
    w.showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isMinimized(); }, 2000));
    w.engine.handleResize();
    EXPECT_EQ(w.places(), before);
}

TEST(LayoutEngineTest, ResetMakesTheNextPassTheBaseline) {
    TaggedWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(resizeTo(w, {500, 420}, {500, 420}));
    const int passes = w.afterPasses;
    const auto before = w.places();
    w.engine.reset();
    EXPECT_EQ(w.engine.LastWidth, 0);
    w.engine.handleResize();
    EXPECT_EQ(w.engine.InitialWidth, 500 * 15);
    EXPECT_EQ(w.places(), before);
    EXPECT_EQ(w.afterPasses, passes) << "no column rebuild after a first pass";
}

TEST(LayoutEngineTest, AControlMovedByOthersIsTakenFromItsNewPlace) {
    TaggedWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(resizeTo(w, {459, 390}, {459, 390}));
    w.exit->move(100, 100);
    ASSERT_TRUE(resizeTo(w, {469, 400}, {469, 400}));
    EXPECT_EQ(w.exit->pos(), QPoint(110, 110));
}

}  // namespace
}  // namespace uvv
