// The Port Scanner page through the real window in a network namespace the test creates: a host
// behind a link that drops every packet, loopback listeners scanned in turn and in parallel, and a
// port below 1024 in use, tested by root and by an
// ordinary user (who may not listen there, so the system's socket table decides).

#include "support/CloseDuringRun.h"
#include "PortScanDriver.h"
#include "WindowHarness.h"
#include "shell/waits/Waits.h"
#include "support/NetNamespace.h"
#include "tcpquery/ui/PortScanner.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTreeWidget>

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace uvv::test {
namespace {

class PortScanIntegrationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!NetTestBed::unavailableReason().empty()) return;
        try {
            bed_ = std::make_unique<NetTestBed>();
            NetNamespace& here = bed_->addNamespace("scan");
            NetNamespace& far = bed_->addNamespace("drop");
            bed_->link(here, "198.18.60.1/24", far, "198.18.60.2/24");
            far.exec("iptables-legacy -A INPUT -p tcp -j DROP");
            visit_.enter(here);
        } catch (const std::exception& e) {
            setupError_ = e.what();
        }
    }
    static void TearDownTestSuite() {
        visit_.leave();
        bed_.reset();
    }
    void SetUp() override {
        if (const std::string why = NetTestBed::unavailableReason(); !why.empty()) GTEST_SKIP() << why;
        ASSERT_TRUE(setupError_.empty()) << setupError_;
        w = std::make_unique<WindowHarness>();
        w->window().SelectTool(7);
    }
    template <class T>
    T* find(const char* name) {
        return w->find<T>(QString::fromLatin1(name));
    }
    void scan(bool remote, const QString& host, const QString& first, const QString& last,
              const QString& wait) {
        ScanPorts(*w, remote, host, first, last, wait);
    }
    QString cell(int row, int column) {
        return find<QTreeWidget>("PORTSCANLV")->topLevelItem(row)->text(column);
    }

    std::unique_ptr<WindowHarness> w;
    static inline std::unique_ptr<NetTestBed> bed_;
    static inline std::string setupError_;
    static inline ThreadNamespaceVisit visit_;
};

TEST_F(PortScanIntegrationTest, AHostThatDropsEveryPacketShowsFilteredPortsAfterTheWait) {
    scan(true, QStringLiteral("198.18.60.2"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral(".4"));
    ASSERT_EQ(find<QTreeWidget>("PORTSCANLV")->topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // Neither taken nor refused within the wait: the port is not known to be closed.
        EXPECT_EQ(cell(i, 1), QStringLiteral("Filtered"));
        EXPECT_EQ(cell(i, 2), QStringLiteral("None"));
    }
    EXPECT_EQ(w->window().statusText(), QStringLiteral("Finshed. 3 Ports Scanned, 0 Port(s) Open"));
}

// Three listeners on loopback: one that greets, one that says nothing and one that answers an HTTP
// request; the ports around them are closed.
class ListenerTrio {
public:
    ListenerTrio() {
        for (quint16 port : {quint16(2301), quint16(2302), quint16(2303)}) {
            auto server = std::make_unique<QTcpServer>();
            // Both families: the scan reaches them over IPv4 and over IPv6 loopback.
            if (!server->listen(QHostAddress::Any, port))
                throw std::runtime_error("cannot listen on port " + std::to_string(port));
            QTcpServer* s = server.get();
            QObject::connect(s, &QTcpServer::newConnection, s, [s, port] {
                while (QTcpSocket* peer = s->nextPendingConnection()) {
                    if (port == 2301) peer->write("220 greeter ready\r\n");
                    if (port == 2303)
                        QObject::connect(peer, &QTcpSocket::readyRead, peer, [peer] {
                            peer->readAll();
                            peer->write("HTTP/1.0 200 OK\r\nServer: trio\r\n\r\nhello from the trio");
                            peer->disconnectFromHost();
                        });
                }
            });
            servers_.push_back(std::move(server));
        }
    }

private:
    std::vector<std::unique_ptr<QTcpServer>> servers_;
};

TEST_F(PortScanIntegrationTest, TheParallelScanFindsWhatTheSequentialScanFinds) {
    ListenerTrio listeners;
    struct Target {
        QString host, first, last, status;
    };
    const std::vector<Target> targets = {
        {QStringLiteral("127.0.0.1"), QStringLiteral("2300"), QStringLiteral("2304"),
         QStringLiteral("Finshed. 5 Ports Scanned, 3 Port(s) Open")},
        // Over IPv6 the fall-back fetch asks http://[::1]:2303/.
        {QStringLiteral("::1"), QStringLiteral("2300"), QStringLiteral("2304"),
         QStringLiteral("Finshed. 5 Ports Scanned, 3 Port(s) Open")},
        {QStringLiteral("198.18.60.2"), QStringLiteral("22"), QStringLiteral("24"),
         QStringLiteral("Finshed. 3 Ports Scanned, 0 Port(s) Open")},
    };
    for (const Target& t : targets) {
        std::vector<QStringList> rows[2];
        for (const bool parallel : {false, true}) {
            find<QCheckBox>("PortScanParallel")->setChecked(parallel);
            scan(true, t.host, t.first, t.last, QStringLiteral(".5"));
            EXPECT_EQ(w->window().statusText(), t.status) << t.host.toStdString() << parallel;
            auto* table = find<QTreeWidget>("PORTSCANLV");
            for (int i = 0; i < table->topLevelItemCount(); ++i) {
                QStringList cells;
                for (int c = 0; c < table->columnCount(); ++c) cells << table->topLevelItem(i)->text(c);
                rows[parallel].push_back(cells);
            }
        }
        EXPECT_EQ(rows[0], rows[1]) << t.host.toStdString();
        ASSERT_FALSE(rows[1].empty());
        if (!t.host.startsWith(QStringLiteral("198."))) {
            ASSERT_EQ(rows[1].size(), 5U);
            EXPECT_EQ(rows[1][0][1], QStringLiteral("Closed"));
            EXPECT_EQ(rows[1][1][1], QStringLiteral("Open"));
            EXPECT_TRUE(rows[1][1].join(u'|').contains(QStringLiteral("greeter ready"))) << rows[1][1].join(u'|').toStdString();
            EXPECT_EQ(rows[1][2][1], QStringLiteral("Open"));
            EXPECT_EQ(rows[1][3][1], QStringLiteral("Open"));
            EXPECT_TRUE(rows[1][3].join(u'|').contains(QStringLiteral("hello from the trio"))) << rows[1][3].join(u'|').toStdString();
            EXPECT_EQ(rows[1][4][1], QStringLiteral("Closed"));
        } else {
            for (const QStringList& row : rows[1]) EXPECT_EQ(row[1], QStringLiteral("Filtered"));
        }
    }
}

TEST_F(PortScanIntegrationTest, ClosingDuringAScanOfAHostThatDropsEveryPacketEndsIt) {
    w->find<QRadioButton>(QStringLiteral("ScanRemotePorts"))->click();
    w->find<QLineEdit>(QStringLiteral("PortScanIP"))->setText(QStringLiteral("198.18.60.2"));
    w->find<QLineEdit>(QStringLiteral("ScanBeginPort"))->setText(QStringLiteral("1"));
    w->find<QLineEdit>(QStringLiteral("ScanEndPort"))->setText(QStringLiteral("1000"));
    w->find<QLineEdit>(QStringLiteral("PScanMS"))->setText(QStringLiteral("30"));
    ExpectCloseEndsTheRun(
        *w, [&] { find<QPushButton>("ScanPortsButton")->click(); },
        [&] { return w->window().statusText().startsWith(QStringLiteral("Scanning Port 1 ")); });
}

TEST_F(PortScanIntegrationTest, APrivilegedPortInUseIsOpenForRootAndForAnOrdinaryUser) {
    QTcpServer sshd;
    ASSERT_TRUE(sshd.listen(QHostAddress::LocalHost, 22));
    scan(false, QString(), QStringLiteral("21"), QStringLiteral("22"), QStringLiteral(".1"));
    ASSERT_EQ(find<QTreeWidget>("PORTSCANLV")->topLevelItemCount(), 2);
    EXPECT_EQ(cell(0, 1), QStringLiteral("Closed"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("Open"));

    // As an ordinary user, listening below 1024 is refused whether the port is in use or not: this
    // program runs again as one, in this namespace, for the test below.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0 ||
            ::geteuid() == 0)
            ::_exit(10);
        ::setenv("UVV_PORTSCAN_AS_USER", "1", 1);
        ::execl("/proc/self/exe", "portscan_integration_tests",
                "--gtest_filter=PortScanAsOrdinaryUser.*", static_cast<char*>(nullptr));
        ::_exit(11);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Run by the test above as user "nobody" in its namespace, where port 22 is in use and 21 free.
TEST(PortScanAsOrdinaryUser, ThePrivilegedPortIsDecidedByTheSocketTable) {
    if (qEnvironmentVariableIsEmpty("UVV_PORTSCAN_AS_USER") || ::geteuid() == 0)
        GTEST_SKIP() << "run as an ordinary user by PortScanIntegrationTest";
    QTcpServer probe;
    EXPECT_FALSE(probe.listen(QHostAddress::Any, 21));
    EXPECT_EQ(probe.serverError(), QAbstractSocket::SocketAccessError);
    const auto pause = [](double seconds) -> QCoro::Task<> {
        co_await PauseSeconds(seconds, nullptr);
    };
    EXPECT_TRUE(QCoro::waitFor(LocalPortInUse(22, 0.05, pause)));
    EXPECT_FALSE(QCoro::waitFor(LocalPortInUse(21, 0.05, pause)));
    // A table that cannot be read sees no listener.
    EXPECT_FALSE(QCoro::waitFor(LocalPortInUse(22, 0.05, pause,
                                               {QStringLiteral("/nonexistent/tcp"),
                                                QStringLiteral("/nonexistent/tcp6")})));
}

}  // namespace
}  // namespace uvv::test
