// The Port Scanner page through the real window against listeners of the test's own on
// loopback: a port in use and free ones in local mode; a greeting port, a silent port, an HTTP
// port, a flooding port and a closed one in remote mode; Stop, bad input and descriptors.

#include "PortScanDriver.h"
#include "WindowHarness.h"
#include "shell/core/PageReport.h"
#include "shell/core/SettingsStore.h"
#include "shell/ui/Page.h"
#include "tcpquery/DroppingPort.h"
#include "tcpquery/LoopbackListener.h"

#include <QDir>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace uvv::test {
namespace {

int openDescriptors() { return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).count()); }

class PortScannerPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<WindowHarness>();
        w->window().SelectTool(7);
    }
    template <class T>
    T* find(const char* name) {
        return w->find<T>(QString::fromLatin1(name));
    }
    QString status() { return w->window().statusText(); }
    QTreeWidget* table() { return find<QTreeWidget>("PORTSCANLV"); }

    // Scans first..last in the mode, returning when the scan has ended.
    void scan(bool remote, const QString& host, const QString& first, const QString& last,
              const QString& wait) {
        ScanPorts(*w, remote, host, first, last, wait);
        EXPECT_FALSE(w->window().state().Busy);
    }
    // Port, status and response of every row.
    std::vector<std::vector<QString>> rows() {
        std::vector<std::vector<QString>> out;
        for (int i = 0; i < table()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* r = table()->topLevelItem(i);
            out.push_back({r->text(0), r->text(1), r->text(2)});
        }
        return out;
    }
    bool red(int row) {
        const QTreeWidgetItem* r = table()->topLevelItem(row);
        return r->foreground(1).color() == QColor(255, 0, 0) &&
               r->foreground(2).color() == QColor(255, 0, 0);
    }

    std::unique_ptr<WindowHarness> w;
};

QString n(int port) { return QString::number(port); }

TEST_F(PortScannerPageTest, LocalScanFindsThePortInUse) {
    const quint16 base = freeRun(3);
    ASSERT_NE(base, 0);
    Listener inUse(base + 1, {});
    ASSERT_TRUE(inUse.listening);
    scan(false, QString(), n(base), n(base + 2), QStringLiteral(".1"));

    const std::vector<std::vector<QString>> expected = {
        {n(base), QStringLiteral("Closed"), QStringLiteral("None")},
        {n(base + 1), QStringLiteral("Open"), QString()},
        {n(base + 2), QStringLiteral("Closed"), QStringLiteral("None")},
    };
    EXPECT_EQ(rows(), expected);
    EXPECT_TRUE(red(1));
    EXPECT_FALSE(red(0));
    EXPECT_EQ(inUse.connections, 0);
    EXPECT_EQ(status(), QStringLiteral("Finshed. 3 Ports Scanned, 1 Port(s) Open"));
    // After a local scan the host box stays disabled; the inputs are back, Stop is not.
    EXPECT_FALSE(find<QLineEdit>("PortScanIP")->isEnabled());
    EXPECT_TRUE(find<QLineEdit>("ScanBeginPort")->isEnabled());
    EXPECT_TRUE(find<QPushButton>("ScanPortsButton")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("ScanPortsStopButton")->isEnabled());
    // The ports the scan held are free again.
    QTcpServer again;
    EXPECT_TRUE(again.listen(QHostAddress::Any, base));
}

// Both ways of scanning find the same: a greeting, a silent port (asked over HTTP, in vain), an
// HTTP port, a flood, a port that refuses and one that drops the attempt.
TEST_F(PortScannerPageTest, RemoteScanTellsWhatEachPortSaidOneAtATimeOrInParallel) {
    const quint16 base = freeRun(6);
    ASSERT_NE(base, 0);
    Listener greeting(base, [](QTcpSocket* s) { s->write("220 test greeting\r\n"); });
    // Accepts and never says a thing, not even to the HTTP request.
    Listener silent(base + 1, {});
    Listener http(base + 2, [](QTcpSocket* s) {
        QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
            if (!s->readAll().startsWith("GET / HTTP/1.1\r\n")) return;
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 11\r\nConnection: close\r\n\r\nhello\tpage\n");
            s->disconnectFromHost();
        });
    });
    // Floods: the scan keeps only the last piece, never more than 64 KiB of it.
    Listener flood(base + 3, [](QTcpSocket* s) {
        for (int i = 0; i < 64; ++i) s->write(QByteArray(64 * 1024, 'x'));
    });
    test::DroppingPort dropping(base + 5);
    ASSERT_TRUE(greeting.listening && silent.listening && http.listening && flood.listening);
    ASSERT_EQ(dropping.port(), base + 5);

    for (const bool parallel : {false, true}) {
        SCOPED_TRACE(parallel ? "in parallel" : "one at a time");
        const int greeted = greeting.connections;
        const int silenced = silent.connections;
        const int asked = http.connections;
        find<QCheckBox>("PortScanParallel")->setChecked(parallel);
        scan(true, QStringLiteral("127.0.0.1"), n(base), n(base + 5), QStringLiteral("1"));

        const auto r = rows();
        ASSERT_EQ(r.size(), 6u);
        EXPECT_EQ(r[0], (std::vector<QString>{n(base), QStringLiteral("Open"),
                                              QString::fromUtf8("220 test greeting\u21B5")}));
        EXPECT_EQ(r[1], (std::vector<QString>{n(base + 1), QStringLiteral("Open"), QString()}));
        EXPECT_EQ(r[2], (std::vector<QString>{n(base + 2), QStringLiteral("Open"),
                                              QString::fromUtf8("hello page\u21B5")}));
        EXPECT_EQ(r[3][1], QStringLiteral("Open"));
        EXPECT_FALSE(r[3][2].isEmpty());
        EXPECT_LE(r[3][2].size(), 64 * 1024);
        EXPECT_EQ(r[4], (std::vector<QString>{n(base + 4), QStringLiteral("Closed"), QStringLiteral("None")}));
        EXPECT_EQ(r[5], (std::vector<QString>{n(base + 5), QStringLiteral("Filtered"), QStringLiteral("None")}));
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(red(i)) << i;
        EXPECT_FALSE(red(4));
        EXPECT_FALSE(red(5));
        // Only the silent and HTTP ports were asked again over HTTP: one more connection each.
        EXPECT_EQ(greeting.connections - greeted, 1);
        EXPECT_EQ(silent.connections - silenced, 2);
        EXPECT_EQ(http.connections - asked, 2);
        EXPECT_EQ(status(), QStringLiteral("Finshed. 6 Ports Scanned, 4 Port(s) Open"));
        EXPECT_TRUE(find<QLineEdit>("PortScanIP")->isEnabled());
        EXPECT_TRUE(find<QCheckBox>("PortScanParallel")->isEnabled());
    }
}

// The last column names the port's service from the system's services database, in every mode;
// the report carries it, and keeps what a port said as it came while the table shows its
// control characters.
TEST_F(PortScannerPageTest, ServiceNamesAndTheReport) {
    scan(false, QString(), QStringLiteral("7"), QStringLiteral("9"), QStringLiteral(".05"));
    ASSERT_EQ(rows().size(), 3u);
    EXPECT_EQ(table()->topLevelItem(0)->text(3), QStringLiteral("echo"));
    EXPECT_EQ(table()->topLevelItem(1)->text(3), QString());
    EXPECT_EQ(table()->topLevelItem(2)->text(3), QStringLiteral("discard"));
    EXPECT_EQ(table()->headerItem()->text(3), QStringLiteral("Service"));

    const quint16 base = freeRun(2);
    ASSERT_NE(base, 0);
    // A greeting that would read backwards from its override on: "after-c1" must not show as
    // "1c-retfa".
    Listener tricky(base, [](QTcpSocket* s) { s->write("220 before-\xE2\x80\xAE" "after-c1\x1B[0m\r\n"); });
    for (const bool parallel : {false, true}) {
        find<QCheckBox>("PortScanParallel")->setChecked(parallel);
        scan(true, QStringLiteral("127.0.0.1"), n(base), n(base + 1), QStringLiteral(".5"));
        ASSERT_EQ(rows().size(), 2u);
        EXPECT_EQ(rows()[0][2], QString::fromUtf8("220 before-[U+202E]after-c1\u241B[0m\u21B5"));
        const PageReport report = w->window().page(7)->report();
        EXPECT_TRUE(report.body.startsWith(QStringLiteral("Port\tStatus\tResponse\tService\t\r\n")))
            << report.body.toStdString();
        EXPECT_TRUE(report.body.contains(n(base) + QStringLiteral("\tOpen\t") +
                                         QString::fromUtf8("220 before-\u202Eafter-c1\u001B[0m\u21B5\t") +
                                         table()->topLevelItem(0)->text(3) + QStringLiteral("\t\r\n")))
            << report.body.toStdString();
        EXPECT_TRUE(report.body.contains(n(base + 1) + QStringLiteral("\tClosed\tNone\t")));
        EXPECT_EQ(report.parameters.contains(QStringLiteral("Scan In Parallel")), parallel);
    }
}

// The choice is stored with the page's other settings and comes back at the next start.
TEST(PortScannerSettings, ScanInParallelIsRemembered) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    for (const bool parallel : {true, false}) {
        {
            WindowHarness h(file);
            auto* box = h.find<QCheckBox>(QStringLiteral("PortScanParallel"));
            EXPECT_EQ(box->text(), QStringLiteral("Scan In Parallel"));
            box->setChecked(parallel);
            h.close();
        }
        EXPECT_EQ(SettingsStore(file).read(QStringLiteral("Settings"), QStringLiteral("PortScanParallel"), QString()),
                  parallel ? QStringLiteral("True") : QStringLiteral("False"));
        WindowHarness again(file);
        EXPECT_EQ(again.find<QCheckBox>(QStringLiteral("PortScanParallel"))->isChecked(), parallel);
    }
    // A store without the key: off, the page as it always was.
    QTemporaryDir fresh;
    WindowHarness h(fresh.filePath(QStringLiteral("settings.ini")));
    EXPECT_FALSE(h.find<QCheckBox>(QStringLiteral("PortScanParallel"))->isChecked());
}

TEST_F(PortScannerPageTest, StopEndsTheScanAfterTheCurrentPort) {
    const quint16 base = freeRun(100);
    ASSERT_NE(base, 0);
    // Stop is pressed during the wait of the tenth port.
    QTimer poll;
    bool pressed = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!pressed && table()->topLevelItemCount() == 10) {
            pressed = true;
            find<QPushButton>("ScanPortsStopButton")->click();
        }
    });
    poll.start(10);
    scan(false, QString(), n(base), n(base + 99), QStringLiteral(".3"));
    ASSERT_TRUE(pressed);
    const auto r = rows();
    ASSERT_EQ(r.size(), 10u);
    EXPECT_EQ(r[9], (std::vector<QString>{n(base + 9), QStringLiteral("Closed"), QStringLiteral("None")}));
    EXPECT_EQ(status(), QStringLiteral("Finshed. 10 Ports Scanned, 0 Port(s) Open"));
}

// In parallel, Stop ends every port in flight at once: the ports that answered keep their rows,
// in port order; those still waiting have none and are not counted.
TEST_F(PortScannerPageTest, StopEndsAParallelScanAtOnce) {
    const quint16 base = freeRun(40);
    ASSERT_NE(base, 0);
    test::DroppingPort first(base + 10);
    test::DroppingPort second(base + 30);
    ASSERT_TRUE(first.port() != 0 && second.port() != 0);
    find<QCheckBox>("PortScanParallel")->setChecked(true);
    find<QRadioButton>("ScanRemotePorts")->click();
    find<QLineEdit>("PortScanIP")->setText(QStringLiteral("127.0.0.1"));
    find<QLineEdit>("ScanBeginPort")->setText(n(base));
    find<QLineEdit>("ScanEndPort")->setText(n(base + 39));
    find<QLineEdit>("PScanMS")->setText(QStringLiteral("600"));
    find<QPushButton>("ScanPortsButton")->click();
    // Every port but the two dropping ones answers at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return table()->topLevelItemCount() == 38; }, 20000));
    // A wait of ten minutes a port: only Stop ends this scan soon.
    ASSERT_TRUE(w->clickAndSettle(find<QPushButton>("ScanPortsStopButton"), 20000));
    const auto r = rows();
    ASSERT_EQ(r.size(), 38u);
    for (size_t i = 1; i < r.size(); ++i) EXPECT_LT(r[i - 1][0].toInt(), r[i][0].toInt());
    for (const auto& row : r) {
        EXPECT_EQ(row[1], QStringLiteral("Closed")) << row[0].toStdString();
        EXPECT_NE(row[0], n(base + 10));
        EXPECT_NE(row[0], n(base + 30));
    }
    EXPECT_EQ(status(), QStringLiteral("Finshed. 38 Ports Scanned, 0 Port(s) Open"));
    EXPECT_FALSE(w->window().state().Busy);
}

TEST_F(PortScannerPageTest, AFallBackFetchThatTricklesEndsWithinItsTime) {
    const quint16 base = freeRun(1);
    ASSERT_NE(base, 0);
    // Says nothing to the scan; to the HTTP request it sends a byte every 200 ms for ever, so
    // only a limit on the whole fetch ends it.
    Listener trickle(base, [](QTcpSocket* s) {
        QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
            if (!s->readAll().startsWith("GET / HTTP/1.1\r\n")) return;
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
            auto* timer = new QTimer(s);
            QObject::connect(timer, &QTimer::timeout, s, [s] { s->write("t"); });
            timer->start(200);
        });
    });
    ASSERT_TRUE(trickle.listening);
    QElapsedTimer clock;
    clock.start();
    scan(true, QStringLiteral("127.0.0.1"), n(base), n(base), QStringLiteral(".3"));
    // The wait, then the fetch's second at most; far below the hours the trickle would last.
    EXPECT_LT(clock.elapsed(), 20000);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0][1], QStringLiteral("Open"));
    EXPECT_TRUE(rows()[0][2].startsWith(QStringLiteral("t"))) << rows()[0][2].toStdString();
    EXPECT_EQ(trickle.connections, 2);
}

TEST_F(PortScannerPageTest, BadInputEndsInAClearState) {
    // An empty wait becomes half a second.
    scan(false, QString(), QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("  "));
    EXPECT_EQ(find<QLineEdit>("PScanMS")->text(), QStringLiteral(".5"));
    EXPECT_EQ(rows().size(), 0u);
    EXPECT_EQ(status(), QStringLiteral("Finshed. 0 Ports Scanned, 0 Port(s) Open"));

    // Ports outside 1 to 65535, or no number at all.
    for (const auto& [first, last] : std::vector<std::pair<QString, QString>>{
             {QStringLiteral("0"), QStringLiteral("5")},
             {QStringLiteral("65530"), QStringLiteral("70000")},
             {QStringLiteral("ten"), QStringLiteral("20")}}) {
        scan(true, QStringLiteral("127.0.0.1"), first, last, QStringLiteral("0"));
        EXPECT_EQ(rows().size(), 0u);
        EXPECT_EQ(status(), QStringLiteral("Port Numbers Must Be From 1 To 65535"));
        EXPECT_TRUE(find<QPushButton>("ScanPortsButton")->isEnabled());
    }

    // A host text shorter than two characters tries no port.
    scan(true, QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral(".1"));
    EXPECT_EQ(rows().size(), 0u);
    EXPECT_EQ(status(), QStringLiteral("Finshed. 0 Ports Scanned, 0 Port(s) Open"));

    // A host that does not resolve ends the scan before its first port.
    scan(true, QStringLiteral("no.such.host"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral(".1"));
    EXPECT_EQ(rows().size(), 0u);
    EXPECT_EQ(status(), QStringLiteral("Host not found."));

    // A wait that is no number, zero or negative is refused in either mode, before any port.
    const quint16 base = freeRun(2);
    ASSERT_NE(base, 0);
    Listener greeting(base, [](QTcpSocket* s) { s->write("hi\r\n"); });
    for (const bool remote : {true, false}) {
        for (const char* wait : {"0", "-1", "abc", "0.0", "-.5"}) {
            scan(remote, QStringLiteral("127.0.0.1"), n(base), n(base + 1), QString::fromLatin1(wait));
            EXPECT_EQ(rows().size(), 0u) << wait;
            EXPECT_EQ(status(), QStringLiteral("The Time To Check Each Port Must Be A Number Of Seconds Above 0")) << wait;
            EXPECT_TRUE(find<QPushButton>("ScanPortsButton")->isEnabled());
            EXPECT_EQ(find<QProgressBar>("TOProgress")->value(), 0);
        }
    }
    EXPECT_EQ(greeting.connections, 0);
}

// The time-out bar is empty while idle: at the start, and after a scan (it fills during each wait).
TEST_F(PortScannerPageTest, TheTimeOutBarIsEmptyWhileIdle) {
    auto* bar = find<QProgressBar>("TOProgress");
    EXPECT_EQ(bar->value(), 0);
    const quint16 base = freeRun(2);
    ASSERT_NE(base, 0);
    int fullest = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { fullest = std::max(fullest, bar->value()); });
    watch.start(5);
    scan(true, QStringLiteral("127.0.0.1"), n(base), n(base + 1), QStringLiteral(".3"));
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_GT(fullest, 0);
    EXPECT_EQ(bar->value(), 0);
    scan(false, QString(), n(base), n(base), QStringLiteral(".1"));
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(PortScannerPageTest, ConnectionsNeverLeak) {
    const quint16 base = freeRun(300);
    ASSERT_NE(base, 0);
    Listener open(base + 150, [](QTcpSocket* s) { s->write("hi\r\n"); });
    scan(true, QStringLiteral("127.0.0.1"), n(base), n(base + 10), QStringLiteral(".001"));
    const int before = openDescriptors();
    scan(true, QStringLiteral("127.0.0.1"), n(base), n(base + 299), QStringLiteral(".001"));
    EXPECT_EQ(rows().size(), 300u);
    EXPECT_LE(openDescriptors(), before + 2);
    scan(false, QString(), n(base), n(base + 49), QStringLiteral(".001"));
    EXPECT_EQ(rows().size(), 50u);
    EXPECT_LE(openDescriptors(), before + 2);
    // Many at once: every descriptor of the scan is given back too.
    find<QCheckBox>("PortScanParallel")->setChecked(true);
    scan(true, QStringLiteral("127.0.0.1"), n(base), n(base + 299), QStringLiteral(".2"));
    EXPECT_EQ(rows().size(), 300u);
    EXPECT_EQ(rows()[150][1], QStringLiteral("Open"));
    EXPECT_LE(openDescriptors(), before + 2);
}

}  // namespace
}  // namespace uvv::test
