#include "WindowHarness.h"
#include "app/HelpWindow.h"
#include <QTextBrowser>
#include <QScrollBar>
#include "shell/core/Activity.h"
#include "shell/ui/ActivityLight.h"
#include "shell/core/ResultColumns.h"
#include "shell/ui/Page.h"
#include "shell/waits/Waits.h"
#include "shell/ui/ResultTable.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace uvv {
namespace {

using test::WindowHarness;

const QColor kGreen(0, 255, 0), kBlack(0, 0, 0), kGrey(64, 64, 64);

QColor lightColor(WindowHarness& h, const char* name) {
    return h.find<ActivityLight>(QString::fromLatin1(name))->color();
}

int stackIndex(QWidget* w) { return w->parentWidget()->children().indexOf(w); }

void clickTool(WindowHarness& h, int index) { h.selectTool(index); }

TEST(MainWindow, StartsOnTheDnsPageWithCaptionStatusAndTimeToLive) {
    WindowHarness h;
    EXPECT_EQ(h.window().windowTitle(), QStringLiteral("DOD Uvazeza Vuvor (V4.0.006)"));
    EXPECT_EQ(h.window().statusText(), QStringLiteral("DNS Utility"));
    EXPECT_EQ(h.window().state().CurrentTool, QStringLiteral("DNS"));
    for (int page = 1; page <= 9; ++page)
        EXPECT_EQ(h.find<QWidget>(QStringLiteral("UtilFrame_%1").arg(page))->isVisible(), page == 1)
            << page;
    auto* ttl = h.find<QComboBox>(QStringLiteral("PacketTTL"));
    ASSERT_NE(ttl, nullptr);
    EXPECT_EQ(ttl->count(), 255);
    EXPECT_EQ(ttl->currentText(), QStringLiteral("255"));
    EXPECT_EQ(ttl->itemText(0), QStringLiteral("1"));
    EXPECT_FALSE(h.window().state().Idle);
    EXPECT_EQ(lightColor(h, "Act1"), kGrey);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Panels 2 and 3 show the current time and date.
    EXPECT_FALSE(h.find<QLabel>(QStringLiteral("ToolBoxBarPanel2"))->text().isEmpty());
    EXPECT_FALSE(h.find<QLabel>(QStringLiteral("ToolBoxBarPanel3"))->text().isEmpty());
}

TEST(MainWindow, ToolBarHasThirteenPositionsWithSeparatorsAtTenAndTwelve) {
    WindowHarness h;
    const QList<QAction*> actions = h.find<QToolBar>(QStringLiteral("RUDAvudEru"))->actions();
    ASSERT_EQ(actions.size(), 13);
    const char* tips[] = {"DNS Lookup", "IP Scanner", "Traceroute", "Ping", "Whois", "Finger",
                          "Port Scanner", "Time And Quote", "Localhost", "", "About", "", "Help"};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(actions[i]->isSeparator(), i == 9 || i == 11) << i;
        if (!actions[i]->isSeparator()) {
            EXPECT_EQ(actions[i]->toolTip(), QString::fromLatin1(tips[i])) << i;
            EXPECT_FALSE(actions[i]->icon().isNull()) << i;
        }
    }
}

TEST(MainWindow, SelectingEachPageSetsStatusFrameHostBoxDefaultButtonAndLastButton) {
    WindowHarness h;
    const struct {
        int index;
        const char* key;
        const char* caption;
        const char* button;
        bool hostInFront;
        int lastButton;
    } cases[] = {
        {2, "IP Scanner", "IP Scanner Utility", "IPScanStart", false, 2},
        {3, "Traceroute", "Traceroute Utility", "TRStartButton", true, 3},
        {4, "Ping", "Ping Utility", "PingStart", true, 4},
        {5, "Whois", "Whois Utility", "WhoisButton", false, 5},
        {6, "Finger", "Finger Utility", "FingerButton", false, 6},
        {7, "Port Scanner", "Port Scanner Utility", "ScanPortsButton", false, 7},
        {8, "QOD", "Quote of the Day / Time Query", "GetTime", false, 8},
        {9, "LocalInfo", "Localhost Information (Your Machine)", "LIRefresh", false, 1},
        {1, "DNS", "DNS Utility", "DNSQuery", true, 1},
    };
    auto* label = h.find<QWidget>(QStringLiteral("HostNameBoxLabel"));
    auto* box = h.find<QComboBox>(QStringLiteral("HostNameBox"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        clickTool(h, c.index);
        // The localhost page builds its report at once and says when it is loaded.
        EXPECT_EQ(h.window().statusText(), c.index == 9 ? QStringLiteral("Localhost Information Loaded")
                                                        : QString::fromLatin1(c.caption));
        EXPECT_EQ(h.window().state().CurrentTool, QString::fromLatin1(c.key));
        EXPECT_EQ(h.window().state().LastButton, c.lastButton);
        auto* frame = h.find<QGroupBox>(QStringLiteral("UtilFrame_%1").arg(c.index));
        for (int page = 1; page <= 9; ++page)
            EXPECT_EQ(h.find<QWidget>(QStringLiteral("UtilFrame_%1").arg(page))->isVisible(),
                      page == c.index);
        EXPECT_EQ(frame->title(), QString::fromLatin1(c.caption));
        EXPECT_EQ(stackIndex(box) > stackIndex(frame), c.hostInFront);
        EXPECT_EQ(stackIndex(label) > stackIndex(frame), c.hostInFront && c.index != 1);
        EXPECT_EQ(box->toolTip(),
                  c.index == 1
                      ? QStringLiteral("Enter The Domain Or Hostname (Some DNS Query Types Only "
                                       "Apply To Domains)")
                      : QStringLiteral("The Hostname of Remote Machine"));
        auto* button = h.find<QPushButton>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(h.window().defaultButton(), button);
        EXPECT_TRUE(button->isDefault());
    }
}

TEST(MainWindow, AboutAndHelpLeaveThePageAndStoreTheDnsPage) {
    WindowHarness h;
    clickTool(h, 4);
    clickTool(h, 11);
    EXPECT_EQ(h.window().statusText(), QStringLiteral("About This Application"));
    ASSERT_EQ(h.modalTitles.size(), 1);
    EXPECT_TRUE(h.find<QWidget>(QStringLiteral("UtilFrame_4"))->isVisible());
    EXPECT_EQ(h.window().state().LastButton, 1);
    EXPECT_EQ(h.window().state().CurrentTool, QStringLiteral("Ping"));

    clickTool(h, 4);
    clickTool(h, 13);
    EXPECT_EQ(h.window().statusText(), QStringLiteral("Load The Help File"));
    EXPECT_TRUE(h.find<QWidget>(QStringLiteral("UtilFrame_4"))->isVisible());
    EXPECT_EQ(h.window().state().LastButton, 1);
    const auto* help = h.window().findChild<HelpWindow*>(QStringLiteral("HelpWindow"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->browser()->source().path().endsWith(
        QStringLiteral("/share/dod-uvazeza-vuvor/guide/index.html")));
}

TEST(MainWindow, EnterClicksThePageDefaultButton) {
    WindowHarness h;
    clickTool(h, 4);
    int clicks = 0;
    auto* start = h.find<QPushButton>(QStringLiteral("PingStart"));
    // Count clicks without running a ping: disconnect nothing, just watch the signal.
    QObject::connect(start, &QPushButton::clicked, [&] { ++clicks; });
    start->setEnabled(true);
    h.find<QComboBox>(QStringLiteral("HostNameBox"))->setEditText(QString());
    QTest::keyClick(&h.window(), Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
}

TEST(MainWindow, DoubleClickOnTheProductPictureOpensTheHomePage) {
    WindowHarness h;
    QTest::mouseDClick(h.find<QWidget>(QStringLiteral("VAZORUzoza")), Qt::LeftButton);
    ASSERT_EQ(h.documents.opened.size(), 1);
    EXPECT_TRUE(h.documents.opened[0].startsWith(QStringLiteral("https://")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(ResultColumns, UnitsRoundHalfToEvenAndScaleEachColumn) {
    WindowHarness h;
    auto widths = [&](int page, double w) {
        std::vector<double> out;
        for (const auto& c : ResultColumnWidths(h.window().page(page)->tableLayout(), w))
            out.push_back(c.widthTwips);
        return out;
    };
    EXPECT_EQ(widths(4, 1350), (std::vector<double>{400, 150, 200, 150, 600}));
    EXPECT_EQ(widths(1, 1300), (std::vector<double>{500, 150, 550}));
    EXPECT_EQ(widths(2, 1350), (std::vector<double>{400, 1000}));
    EXPECT_EQ(widths(3, 1350), (std::vector<double>{150, 400, 150, 1000}));
    EXPECT_EQ(widths(7, 1350), (std::vector<double>{200, 200, 500, 300}));
    EXPECT_EQ(widths(9, 1350), (std::vector<double>{500, 1500}));
    // (1180 - 100) / 12 = 90; (1192 - 100) / 12 = 91; ties: (1138-100)/12 = 86.5 -> 86.
    EXPECT_EQ(widths(1, 1138), (std::vector<double>{430, 129, 473}));
    EXPECT_EQ(widths(1, 1150), (std::vector<double>{440, 132, 484}));  // 87.5 -> 88
    for (int page : {5, 6, 8}) {
        EXPECT_TRUE(widths(page, 1350).empty()) << page;
        EXPECT_EQ(h.window().page(page)->resultTable(), nullptr) << page;
    }
}

// Rows enough to bring up the vertical scroll bar do not make the table scroll sideways.
TEST(MainWindow, AFullTableDoesNotScrollSideways) {
    WindowHarness h;
    clickTool(h, 4);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.window()));
    auto* ping = h.find<QTreeWidget>(QStringLiteral("PINGLV"));
    ASSERT_NE(ping, nullptr);
    ASSERT_FALSE(ping->verticalScrollBar()->isVisible());
    for (int i = 0; i < 30; ++i) {
        auto* row = new QTreeWidgetItem(ping);
        row->setText(0, QStringLiteral("198.18.91.2"));
        row->setText(4, QStringLiteral("Success"));
        ping->scrollToItem(row);
        QApplication::processEvents();
    }
    QTest::qWait(20);
    EXPECT_TRUE(ping->verticalScrollBar()->isVisible());
    EXPECT_EQ(ping->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(ping->header()->length(), ping->viewport()->width());

    // Every page's table fits its columns at the first size, its last column shown.
    for (int page : {1, 2, 3, 4, 7}) {
        clickTool(h, page);
        QTreeWidget* table = h.window().page(page)->resultTable();
        ASSERT_NE(table, nullptr) << page;
        QTest::qWait(20);
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << page;
        const int last = table->columnCount() - 1;
        EXPECT_GE(table->header()->sectionSize(last), 40) << page;
    }
}

TEST(MainWindow, PageSwitchRebuildsTheTableColumnsFromItsWidth) {
    WindowHarness h;
    auto* ping = h.find<QTreeWidget>(QStringLiteral("PINGLV"));
    ASSERT_NE(ping, nullptr);
    ping->resize(90, ping->height());  // 1,350 twips
    clickTool(h, 4);
    ASSERT_EQ(ping->columnCount(), 5);
    const int expected[] = {27, 10, 13, 10};  // 400, 150, 200, 150 twips
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ping->header()->sectionSize(i), expected[i]) << i;
    // The last column takes what is left of the visible width (once the header has laid itself
    // out): nothing scrolls sideways.
    QTest::qWait(20);
    EXPECT_EQ(ping->header()->sectionSize(4), ping->viewport()->width() - (27 + 10 + 13 + 10));
    EXPECT_EQ(ping->header()->length(), ping->viewport()->width());
    EXPECT_EQ(ping->headerItem()->text(4), QStringLiteral("Status"));
    // A page without a table leaves every table as it was.
    ping->resize(300, ping->height());
    clickTool(h, 5);
    EXPECT_EQ(ping->header()->sectionSize(0), 27);
}

TEST(Activity, LightsAlternateAndEndActivityRestoresTheWindow) {
    WindowHarness h;
    auto* toolbar = h.find<QWidget>(QStringLiteral("RUDAvudEru"));
    auto* save = h.find<QWidget>(QStringLiteral("SaveToFile"));
    QCoro::waitFor(h.window().ActivityTick());
    EXPECT_EQ(lightColor(h, "Act1"), kGreen);
    EXPECT_EQ(lightColor(h, "Act2"), kBlack);
    EXPECT_FALSE(toolbar->isEnabled());
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(h.window().state().Idle);
    QCoro::waitFor(h.window().ActivityTick());
    EXPECT_EQ(lightColor(h, "Act1"), kBlack);
    EXPECT_EQ(lightColor(h, "Act2"), kGreen);
    QCoro::waitFor(h.window().ActivityTick());
    EXPECT_EQ(lightColor(h, "Act1"), kGreen);
    EXPECT_EQ(lightColor(h, "Act2"), kBlack);
    QCoro::waitFor(h.window().EndActivity());
    EXPECT_EQ(lightColor(h, "Act1"), kGrey);
    EXPECT_EQ(lightColor(h, "Act2"), kGrey);
    EXPECT_TRUE(toolbar->isEnabled());
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(h.window().state().Idle);
}

TEST(Activity, EndActivityWithoutATickStillSetsIdleAndFocusesTheStartButton) {
    WindowHarness h;
    h.window().activateWindow();
    h.find<QAction>(QStringLiteral("ToolButton_4"))->trigger();
    QCoro::waitFor(h.window().EndActivity());
    EXPECT_TRUE(h.window().state().Idle);
    EXPECT_EQ(lightColor(h, "Act1"), kGrey);
    EXPECT_TRUE(h.find<QWidget>(QStringLiteral("RUDAvudEru"))->isEnabled());
    EXPECT_EQ(h.window().focusWidget(), h.find<QWidget>(QStringLiteral("PingStart")));
}

TEST(CopySelectedRow, CopiesTheLowestSelectedRowWithEverySeparator) {
    WindowHarness h;
    auto* table = h.find<QTreeWidget>(QStringLiteral("TRLV"));
    ASSERT_NE(table, nullptr);
    h.find<QAction>(QStringLiteral("ToolButton_3"))->trigger();
    ASSERT_EQ(table->columnCount(), 4);
    for (int r = 1; r <= 4; ++r)
        table->addTopLevelItem(new QTreeWidgetItem(
            QStringList{QStringLiteral("0%1").arg(r), QStringLiteral("10.0.0.%1").arg(r),
                        QString(), QStringLiteral("host%1").arg(r)}));
    table->topLevelItem(3)->setSelected(true);
    table->topLevelItem(2)->setSelected(true);

    // Nothing is copied while an operation runs (before the first EndActivity).
    QApplication::clipboard()->setText(QStringLiteral("unchanged"));
    CopySelectedRow(h.window(), table, 1);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("unchanged"));

    QCoro::waitFor(h.window().EndActivity());
    CopySelectedRow(h.window(), table, 1);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("03 : 10.0.0.3 :  : host3"));
    EXPECT_EQ(h.window().statusText(), QStringLiteral("Data In Row 3 Copied To Clipboard"));

    // No selection: no change, no message.
    table->clearSelection();
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    CopySelectedRow(h.window(), table, 1);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_EQ(h.window().statusText(), QStringLiteral("Data In Row 3 Copied To Clipboard"));
}

TEST(HostCheck, BlankHostIsReportedAndOtherTextLeavesTheStatusAlone) {
    WindowHarness h;
    h.window().SetStatusText(QStringLiteral("before"));
    EXPECT_FALSE(IsHostMissing(h.window(), QStringLiteral("  a  ")));
    EXPECT_EQ(h.window().statusText(), QStringLiteral("before"));
    EXPECT_TRUE(IsHostMissing(h.window(), QStringLiteral("   ")));
    EXPECT_EQ(h.window().statusText(), QStringLiteral("Must Specify A Hostname or IP Address!"));
    EXPECT_TRUE(IsHostMissing(h.window(), QString()));
}

TEST(ResponseTimeIcon, IndexByMilliseconds) {
    const struct {
        int ms;
        int index;
    } cases[] = {{-5, 1}, {0, 1}, {10, 1}, {11, 2}, {20, 2}, {21, 3}, {150, 15}, {141, 15},
                 {151, 16}, {5000, 16}};
    for (const auto& c : cases) EXPECT_EQ(ResponseTimeIcon(c.ms), c.index) << c.ms;
}

TEST(ShutDown, ClosingWhenIdleEndsTheEventLoopOnce) {
    WindowHarness h;
    h.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.quitCalls == 1; }, 1000));
    EXPECT_EQ(h.endProcessCalls, 0);
    EXPECT_FALSE(h.window().isVisible());
    // A second close (the session's, say) changes nothing.
    h.close();
    QTest::qWait(20);
    EXPECT_EQ(h.quitCalls, 1);
}

}  // namespace
}  // namespace uvv
