#include "WindowHarness.h"
#include "shell/ui/FocusRing.h"
#include "shell/ui/Page.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace uvv {
namespace {

using test::WindowHarness;

QAction* toolAction(WindowHarness& h, int index) {
    return h.find<QAction>(QStringLiteral("ToolButton_%1").arg(index));
}

void activate(WindowHarness& h) {
    h.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.window()));
}

// The name of the control that has the focus: a tool-bar button by its action, an editable
// drop-down list rather than its line edit.
QString focusName(WindowHarness& h) {
    QWidget* w = QApplication::focusWidget();
    if (w == nullptr) return QStringLiteral("(none)");
    if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget());
        combo && w->objectName().isEmpty())
        w = combo;
    auto* toolBar = h.find<QToolBar>(QStringLiteral("RUDAvudEru"));
    for (QAction* action : toolBar->actions())
        if (toolBar->widgetForAction(action) == w) return action->objectName();
    return w->objectName();
}

// Presses Tab from the focused control until the focus comes back to where it began, and gives
// the names of the controls it passed through, the first included. `atEach` looks at each
// control while it has the focus.
QStringList tabRound(WindowHarness& h, QWidget* start, const std::function<void()>& atEach = {}) {
    start->setFocus(Qt::TabFocusReason);
    QStringList names{focusName(h)};
    if (atEach) atEach();
    for (int i = 0; i < 60 && QApplication::focusWidget() != nullptr; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QString name = focusName(h);
        if (name == names.first()) break;
        names << name;
        if (atEach) atEach();
    }
    return names;
}

QStringList sharedAndToolBar() {
    QStringList names{QStringLiteral("ManageHostsButton"), QStringLiteral("SaveToFile"),
                      QStringLiteral("ExitButton")};
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13})
        names << QStringLiteral("ToolButton_%1").arg(i);
    return names;
}

// The expected round: the given page controls that are enabled, then the shared buttons and the
// tool bar.
QStringList expectedRound(WindowHarness& h, const QStringList& page) {
    QStringList names;
    for (const QString& name : page)
        if (h.find<QWidget>(name)->isEnabled()) names << name;
    return names + sharedAndToolBar();
}

TEST(Keyboard, ToolBarShowsThePageInFrontAsChecked) {
    WindowHarness h;
    EXPECT_TRUE(toolAction(h, 1)->isChecked());
    toolAction(h, 4)->trigger();
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(toolAction(h, i)->isChecked(), i == 4) << i;
    toolAction(h, 11)->trigger();
    toolAction(h, 13)->trigger();
    EXPECT_FALSE(toolAction(h, 11)->isChecked());
    EXPECT_FALSE(toolAction(h, 13)->isChecked());
    EXPECT_TRUE(toolAction(h, 4)->isChecked());

    // While a tool runs a click changes neither the page nor the checked button.
    h.window().BeginActivity();
    toolAction(h, 2)->trigger();
    EXPECT_TRUE(toolAction(h, 4)->isChecked());
    EXPECT_FALSE(toolAction(h, 2)->isChecked());
    EXPECT_EQ(h.window().state().CurrentTool, QStringLiteral("Ping"));
}

TEST(Keyboard, ControlAndANumberBringsThatPageToTheFront) {
    WindowHarness h;
    activate(h);
    const QStringList statuses{"DNS Utility",          "IP Scanner Utility",
                               "Traceroute Utility",   "Ping Utility",
                               "Whois Utility",        "Finger Utility",
                               "Port Scanner Utility", "Quote of the Day / Time Query"};
    for (int i = 1; i <= 8; ++i) {
        QTest::keyClick(&h.window(), static_cast<Qt::Key>(Qt::Key_0 + i), Qt::ControlModifier);
        EXPECT_EQ(h.window().statusText(), statuses[i - 1]) << i;
        EXPECT_TRUE(h.find<QWidget>(QStringLiteral("UtilFrame_%1").arg(i))->isVisible()) << i;
        EXPECT_TRUE(toolAction(h, i)->isChecked()) << i;
        EXPECT_EQ(QApplication::focusWidget(), h.window().page(i)->enterButton()) << i;
    }
}

TEST(Keyboard, ToolBarButtonsTakeTheFocusAndSpacePressesThem) {
    WindowHarness h;
    activate(h);
    auto* toolBar = h.find<QToolBar>(QStringLiteral("RUDAvudEru"));
    QWidget* pingButton = toolBar->widgetForAction(toolAction(h, 4));
    ASSERT_NE(pingButton, nullptr);
    EXPECT_TRUE(pingButton->focusPolicy() & Qt::TabFocus);
    pingButton->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), pingButton);
    QTest::keyClick(pingButton, Qt::Key_Space);
    EXPECT_EQ(h.window().statusText(), QStringLiteral("Ping Utility"));
    EXPECT_TRUE(h.find<QWidget>(QStringLiteral("UtilFrame_4"))->isVisible());
}

TEST(Keyboard, SaveAndQuitKeys) {
    WindowHarness h;
    activate(h);
    QCoro::waitFor(h.window().EndActivity());
    QTest::keyClick(&h.window(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(h.fileDialogs.requests.size(), 1);

    QTest::keyClick(&h.window(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(h.window().isVisible());
}

TEST(Keyboard, TabRunsThroughInputsThenButtonsThenSharedButtonsAndToolBar) {
    WindowHarness h;
    activate(h);
    QCoro::waitFor(h.window().EndActivity());

    toolAction(h, 1)->trigger();
    EXPECT_EQ(tabRound(h, h.find<QWidget>(QStringLiteral("HostNameBox"))),
              expectedRound(h, {"HostNameBox", "DNSQueryType", "DNSServer", "DNSQuery", "DNSClear",
                                "DNSLV"}));

    toolAction(h, 4)->trigger();
    EXPECT_EQ(tabRound(h, h.find<QWidget>(QStringLiteral("HostNameBox"))),
              expectedRound(h, {"HostNameBox", "PingTimeout", "PingTimes", "PacketTTL", "PingText",
                                "PingDelay", "PingStart", "PingStop", "PINGLV"}));

    toolAction(h, 5)->trigger();
    EXPECT_EQ(tabRound(h, h.find<QWidget>(QStringLiteral("WhoisServer"))).first(),
              QStringLiteral("WhoisServer"));

    toolAction(h, 8)->trigger();
    EXPECT_EQ(tabRound(h, h.find<QWidget>(QStringLiteral("TimeServer"))),
              expectedRound(h, {"TimeServer", "TimeText", "QODServer", "GetTime", "UpdateTime",
                                "GetQOD", "QODText"}));
}

TEST(Keyboard, OnEveryPageTabEndsWithTheSharedButtonsAndTheToolBar) {
    WindowHarness h;
    activate(h);
    QCoro::waitFor(h.window().EndActivity());
    for (int i = 1; i <= 9; ++i) {
        h.selectTool(i);
        const QStringList round = tabRound(h, h.find<QWidget>(QStringLiteral("ExitButton")));
        // From the exit button: the tool bar, then the page, then the other shared buttons.
        ASSERT_GT(round.size(), 14) << i;
        const QStringList shared = sharedAndToolBar();
        EXPECT_EQ(round.mid(0, 12), shared.mid(2)) << i;
        EXPECT_EQ(round.mid(round.size() - 2), shared.mid(0, 2)) << i;
        const QStringList page = round.mid(12, round.size() - 14);
        EXPECT_TRUE(page.contains(h.window().page(i)->enterButton()->objectName())) << i;
        // The shared host box is passed only where it stands in front of the page.
        const bool hostInFront = h.window().page(i)->entry().hostInFront;
        EXPECT_EQ(page.contains(QStringLiteral("HostNameBox")), hostInFront) << i;
        for (const QString& name : page)
            EXPECT_TRUE(h.find<QWidget>(QStringLiteral("UtilFrame_%1").arg(i))
                                ->isAncestorOf(h.find<QWidget>(name)) ||
                        name == QStringLiteral("HostNameBox"))
                << i << " " << name.toStdString();
    }
}

// Each control Tab reaches, on every page, has the ring round it: drawn just outside its edges,
// on top, in the highlight colour.
TEST(Keyboard, EveryControlTabReachesShowsTheFocusRing) {
    WindowHarness h;
    activate(h);
    QCoro::waitFor(h.window().EndActivity());
    for (int i = 1; i <= 9; ++i) {
        h.selectTool(i);
        const QStringList round = tabRound(h, h.find<QWidget>(QStringLiteral("ExitButton")), [&] {
            const std::string where = std::to_string(i) + " " + focusName(h).toStdString();
            QWidget* control = FocusRing::ringedControl(QApplication::focusWidget());
            FocusRing* ring = FocusRing::current();
            ASSERT_NE(control, nullptr) << where;
            ASSERT_NE(ring, nullptr) << where;
            EXPECT_EQ(ring->widget(), control) << where;
            EXPECT_TRUE(ring->isVisible()) << where;
            const QRect around(ring->mapToGlobal(QPoint(0, 0)), ring->size());
            const QRect inside(control->mapToGlobal(QPoint(0, 0)), control->size());
            EXPECT_TRUE(around.contains(inside) && around != inside) << where;
        });
        EXPECT_GT(round.size(), 14) << i;
    }

    // On screen: the ring's left edge, beside the middle of the exit button, is the highlight.
    QWidget* exit = h.find<QWidget>(QStringLiteral("ExitButton"));
    exit->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    FocusRing* ring = FocusRing::current();
    ASSERT_NE(ring, nullptr);
    const QImage shot = h.window().grab().toImage();
    const QPoint edge = ring->mapTo(&h.window(), QPoint(1, ring->height() / 2));
    const qreal dpr = shot.devicePixelRatio();
    const QColor seen = shot.pixelColor(QPoint(qRound(edge.x() * dpr), qRound(edge.y() * dpr)));
    const QColor highlight = ring->palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_LT(std::abs(seen.red() - highlight.red()) + std::abs(seen.green() - highlight.green()) +
                  std::abs(seen.blue() - highlight.blue()),
              90)
        << seen.name().toStdString() << " " << highlight.name().toStdString();
}

}  // namespace
}  // namespace uvv
