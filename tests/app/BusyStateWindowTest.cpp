// One busy state through the real main window: from the click that starts a run (its name
// look-ups included) until its end, the tool bar and every start control ignore clicks, and Stop
// works. Also the DNS page's reverse names, built from the address as the check read it.
#include "WindowHarness.h"

#include "dns/ui/CannedResolver.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace uvv::test {
namespace {

// Holds the resolver's worker thread inside a look-up until the UI thread opens it.
class Gate {
public:
    // Waits at most 10 s, so that a broken run cannot hang the test.
    void wait() {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        cv_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
};

class BusyStateWindowTest : public ::testing::Test {
protected:
    BusyStateWindowTest() {
        w.resolver.forward.insert(QStringLiteral("far.test"), Ipv4Bytes{198, 18, 0, 9});
        w.resolver.reverse.insert(QStringLiteral("198.18.0.9"), QStringLiteral("far.test"));
        // The first reverse look-up of a run waits for the test.
        w.resolver.whileReverse = [this](const QString&) { gate.wait(); };
    }
    template <class T>
    T* find(const char* name) {
        return w.find<T>(QString::fromLatin1(name));
    }
    void open(int page) {
        w.selectTool(page);
        find<QComboBox>("HostNameBox")->setEditText(QStringLiteral("far.test"));
    }
    // Runs `during` on the UI thread inside the run's first wait, then lets the look-up go on.
    void whileLookingUp(std::function<void()> during) {
        QTimer::singleShot(0, &w.window(), [this, during] {
            during();
            gate.open();
        });
    }
    int rows(const char* table) { return find<QTreeWidget>(table)->topLevelItemCount(); }

    Gate gate;
    WindowHarness w;
};

TEST_F(BusyStateWindowTest, ASecondStartDuringTheTraceLookUpIsIgnored) {
    w.icmp.addReply(11013, {198, 18, 0, 1}, 3);
    w.icmp.addReply(0, {198, 18, 0, 9}, 8);
    open(3);
    bool busyDuringLookUp = false;
    whileLookingUp([&] {
        busyDuringLookUp = w.window().state().Busy;
        find<QPushButton>("TRStartButton")->click();
    });
    w.clickAndSettle(find<QPushButton>("TRStartButton"));
    EXPECT_TRUE(busyDuringLookUp);
    EXPECT_EQ(rows("TRLV"), 2);
    EXPECT_EQ(w.icmp.sends().size(), 2);
    EXPECT_EQ(w.icmp.opened, 1);
    EXPECT_EQ(w.window().statusText(), QStringLiteral("Traceroute Complete"));
    EXPECT_FALSE(w.window().state().Busy);
    EXPECT_TRUE(find<QWidget>("RUDAvudEru")->isEnabled());
}

TEST_F(BusyStateWindowTest, NoOtherToolStartsDuringThePingLookUp) {
    w.icmp.addReply(0, {198, 18, 0, 9}, 5, 4);
    w.icmp.addReply(0, {198, 18, 0, 9}, 6, 4);
    open(4);
    find<QLineEdit>("PingTimes")->setText(QStringLiteral("2"));
    bool toolBarEnabled = true;
    bool hostListsEnabled = true;
    whileLookingUp([&] {
        toolBarEnabled = find<QWidget>("RUDAvudEru")->isEnabled();
        // The host lists the run reads and stores into are not opened during it.
        hostListsEnabled = find<QWidget>("ManageHostsButton")->isEnabled();
        find<QAbstractButton>("ManageHostsButton")->click();
        // The tool bar ignores the click (even when triggered directly), so the Traceroute page
        // does not come to the front, and its Start button ignores a click too.
        find<QAction>("ToolButton_3")->trigger();
        find<QPushButton>("TRStartButton")->click();
        find<QPushButton>("IPScanStart")->click();
        find<QPushButton>("DNSQuery")->click();
        find<QPushButton>("PingStart")->click();
    });
    w.clickAndSettle(find<QPushButton>("PingStart"));
    EXPECT_FALSE(toolBarEnabled);
    EXPECT_FALSE(hostListsEnabled);
    EXPECT_TRUE(w.modalTitles.isEmpty());
    EXPECT_TRUE(find<QWidget>("ManageHostsButton")->isEnabled());
    EXPECT_EQ(w.window().state().CurrentTool, QStringLiteral("Ping"));
    EXPECT_EQ(rows("PINGLV"), 2) << "the ping ran to its end";
    EXPECT_EQ(rows("TRLV"), 0);
    EXPECT_EQ(rows("IPSCANLV"), 0);
    EXPECT_EQ(w.icmp.sends().size(), 2);
    EXPECT_EQ(w.window().statusText(), QStringLiteral("Ping Complete"));
}

TEST_F(BusyStateWindowTest, StopEndsTheDelayBetweenPingsAtOnce) {
    w.resolver.whileReverse = {};
    w.icmp.addReply(0, {198, 18, 0, 9}, 5, 4);
    open(4);
    find<QLineEdit>("PingTimes")->setText(QStringLiteral("3"));
    find<QLineEdit>("PingDelay")->setText(QStringLiteral("500"));
    // Press Stop as soon as the first delay has begun.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (w.window().statusText() == QStringLiteral("Delaying For 500 Seconds...")) {
            watch.stop();
            find<QPushButton>("PingStop")->click();
        }
    });
    watch.start(10);
    QElapsedTimer clock;
    clock.start();
    w.clickAndSettle(find<QPushButton>("PingStart"));
    // Far below the 500 s the delay would have held the run.
    EXPECT_LT(clock.elapsed(), 60000);
    EXPECT_EQ(rows("PINGLV"), 1);
    EXPECT_EQ(w.window().statusText(), QStringLiteral("Ping Complete"));
    EXPECT_TRUE(find<QWidget>("RUDAvudEru")->isEnabled());
}

TEST(DnsReverseNames, AnAddressAsTheCheckReadsItGivesTheReverseName) {
    CannedResolver* resolver = nullptr;
    WindowHarness w(QString(), [&resolver] {
        auto r = std::make_unique<CannedResolver>();
        resolver = r.get();
        return r;
    });
    ASSERT_NE(resolver, nullptr);
    const struct {
        const char* typed;
        const char* asked;
    } cases[] = {
        {"10.1.2.3", "3.2.1.10.in-addr.arpa"},
        {"010.1.2.3", "3.2.1.10.in-addr.arpa"},
        {"a1.b2.c3.d4", "4.3.2.1.in-addr.arpa"},
        {" 192.0.2.255 ", "255.2.0.192.in-addr.arpa"},
        {"0.0.0.0", "0.0.0.0.in-addr.arpa"},
        {"example.test", "example.test"},
        {"1.2.3", "1.2.3"},
    };
    w.selectTool(1);
    w.find<QComboBox>(QStringLiteral("DNSServer"))->setEditText(QStringLiteral("198.18.0.53"));
    for (const auto& c : cases) {
        w.find<QComboBox>(QStringLiteral("HostNameBox"))->setEditText(QString::fromLatin1(c.typed));
        w.clickAndSettle(w.find<QPushButton>(QStringLiteral("DNSQuery")));
        ASSERT_FALSE(resolver->asked().isEmpty()) << c.typed;
        EXPECT_EQ(resolver->asked().last().name, QString::fromLatin1(c.asked)) << c.typed;
    }
}

}  // namespace
}  // namespace uvv::test
