// The Whois, Quote of the Day, Time and Finger pages through the real window, against real peers
// in a network namespace the test creates: inetd's built-in time service, a finger daemon, and
// whois and quote listeners of the test's own that answer in pieces with bare LF line ends, close
// without a byte, flood, or never answer.

#include "CloseDuringRun.h"
#include "WindowHarness.h"
#include "shell/ui/ResultTable.h"
#include "support/NetNamespace.h"
#include "tcpquery/core/QueryTexts.h"
#include "tcpquery/core/TimeProtocol.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QElapsedTimer>
#include <QTimer>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace uvv::test {
namespace {

// A listener on an address and port of the namespace; `serve` runs for each connection once its
// first bytes (if any are awaited) have arrived.
class Peer : public QObject {
public:
    Peer(const char* address, quint16 port, bool waitForRequest,
         std::function<void(QTcpSocket*)> serve)
        : waitForRequest_(waitForRequest), serve_(std::move(serve)) {
        listening = server_.listen(QHostAddress(QString::fromLatin1(address)), port);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                ++connections;
                QObject::connect(s, &QTcpSocket::disconnected, this, [this] { ++disconnects; });
                if (!waitForRequest_) {
                    serve_(s);
                    continue;
                }
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] {
                    request += s->readAll();
                    if (request.endsWith('\n')) serve_(s);
                });
            }
        });
    }
    bool listening = false;
    QByteArray request;
    int connections = 0;
    int disconnects = 0;

private:
    QTcpServer server_;
    bool waitForRequest_;
    std::function<void(QTcpSocket*)> serve_;
};

// Sends the pieces 60 ms apart, then closes.
void sendInPieces(QTcpSocket* s, QList<QByteArray> pieces) {
    if (pieces.isEmpty()) {
        s->disconnectFromHost();
        return;
    }
    s->write(pieces.takeFirst());
    QTimer::singleShot(60, s, [s, pieces] { sendInPieces(s, pieces); });
}

class TcpQueryIntegrationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!NetTestBed::unavailableReason().empty()) return;
        try {
            bed_ = std::make_unique<NetTestBed>();
            NetNamespace& ns = bed_->addNamespace("tcpq");
            conf_ = std::make_unique<QTemporaryDir>();
            const QString conf = conf_->filePath(QStringLiteral("inetd.conf"));
            QFile file(conf);
            file.open(QIODevice::WriteOnly);
            file.write("127.0.0.1:time stream tcp nowait root internal\n"
                       "127.0.0.1:finger stream tcp nowait nobody /usr/sbin/in.fingerd in.fingerd\n");
            file.close();
            bed_->spawn(ns, {"/bin/sh", "-c", "exec /usr/sbin/inetd -d " + conf.toStdString() + " 2>&1"},
                        "server=internal");
            // The window's sockets, and the threads it starts, live in the namespace.
            visit_.enter(ns);
            // inetd names its services before it listens on them: wait until both answer. A
            // listen that failed is tried again by inetd a minute later, so the wait covers that.
            for (const quint16 port : {quint16(37), quint16(79)}) {
                bool up = false;
                QElapsedTimer waited;
                waited.start();
                while (!up && waited.elapsed() < 70000) {
                    QTcpSocket probe;
                    probe.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), port);
                    up = probe.waitForConnected(100);
                    if (!up) QTest::qWait(50);
                }
                if (!up) throw std::runtime_error("inetd does not listen on port " + std::to_string(port));
            }
        } catch (const std::exception& e) {
            setupError_ = e.what();
        }
    }
    static void TearDownTestSuite() {
        visit_.leave();
        bed_.reset();
        conf_.reset();
    }
    void SetUp() override {
        if (const std::string why = NetTestBed::unavailableReason(); !why.empty()) GTEST_SKIP() << why;
        ASSERT_TRUE(setupError_.empty()) << setupError_;
        w = std::make_unique<WindowHarness>();
    }

    template <class T>
    T* find(const char* name) {
        return w->find<T>(QString::fromLatin1(name));
    }
    QString status() { return w->window().statusText(); }
    // Waits until the condition holds (at most 10 s).
    static bool until(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, 10000);
    }

    // Runs a whois query to the server and waits for its end.
    void whois(const QString& server, const QString& domain) {
        w->window().SelectTool(5);
        find<QComboBox>("WhoisServer")->setEditText(server);
        find<QLineEdit>("WhoisDomain")->setText(domain);
        find<QPushButton>("WhoisButton")->click();
        ASSERT_TRUE(until([&] { return !w->window().state().Busy; })) << status().toStdString();
    }

    std::unique_ptr<WindowHarness> w;
    static inline std::unique_ptr<NetTestBed> bed_;
    static inline std::unique_ptr<QTemporaryDir> conf_;
    static inline std::string setupError_;
    static inline ThreadNamespaceVisit visit_;
};

TEST_F(TcpQueryIntegrationTest, WhoisSendsTheDomainAndShowsAReplyInPieces) {
    Peer peer("127.0.0.1", 43, true, [](QTcpSocket* s) {
        sendInPieces(s, {"Domain Name: EXAMPLE.COM\nRegi", "strar: Test\n\nStatus: ok\r", "\n>>> end\n"});
    });
    ASSERT_TRUE(peer.listening);
    w->window().SelectTool(5);
    find<QComboBox>("WhoisServer")->setEditText(QStringLiteral("127.0.0.1"));
    find<QLineEdit>("WhoisDomain")->setText(QStringLiteral("example.com"));
    auto* button = find<QPushButton>("WhoisButton");
    button->click();
    EXPECT_EQ(button->text(), QStringLiteral("&Stop"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Stop Whois Query"));
    // Another page in front does not take the reply from the query that asked for it.
    ASSERT_TRUE(until([&] { return peer.connections == 1; }));
    w->window().state().CurrentTool = QStringLiteral("Ping");
    ASSERT_TRUE(until([&] { return !w->window().state().Busy; }));

    EXPECT_EQ(peer.request, QByteArray("example.com\r\n"));
    EXPECT_EQ(ShownText(find<QPlainTextEdit>("txtWhois")),
              QStringLiteral("Domain Name: EXAMPLE.COM\r\nRegistrar: Test\r\n\r\nStatus: ok\r\n>>> end\r\n"));
    EXPECT_EQ(button->text(), QStringLiteral("Query &Whois Server"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Start Whois Query"));
    EXPECT_EQ(status(), QStringLiteral("Complete"));
    EXPECT_EQ(find<QComboBox>("WhoisServer")->findText(QStringLiteral("127.0.0.1")) >= 0, true);
}

TEST_F(TcpQueryIntegrationTest, WhoisAndQuoteOverIpv6Literals) {
    for (const char* server : {"::1", "[::1]"}) {
        Peer peer("::1", 43, true, [](QTcpSocket* s) {
            s->write("Domain Name: EXAMPLE.ORG\n");
            s->disconnectFromHost();
        });
        ASSERT_TRUE(peer.listening);
        whois(QString::fromLatin1(server), QStringLiteral("example.org"));
        EXPECT_EQ(peer.request, QByteArray("example.org\r\n")) << server;
        EXPECT_EQ(ShownText(find<QPlainTextEdit>("txtWhois")), QStringLiteral("Domain Name: EXAMPLE.ORG\r\n"))
            << server;
        EXPECT_EQ(status(), QStringLiteral("Complete")) << server;
    }
    Peer quote("::1", 17, false, [](QTcpSocket* s) {
        s->write("A quote over IPv6.\r\n");
        s->disconnectFromHost();
    });
    ASSERT_TRUE(quote.listening);
    w->window().SelectTool(8);
    find<QComboBox>("QODServer")->setEditText(QStringLiteral("::1"));
    find<QPushButton>("GetQOD")->click();
    ASSERT_TRUE(until([&] { return !w->window().state().Busy; }));
    EXPECT_EQ(quote.connections, 1);
    EXPECT_EQ(ShownText(find<QPlainTextEdit>("QODText")), QStringLiteral("A quote over IPv6.\r\n"));
    EXPECT_EQ(status(), QStringLiteral("Complete"));
}

TEST_F(TcpQueryIntegrationTest, WhoisFailuresEndInAClearState) {
    // Nothing listens: the refusal is on the status line and the query is idle again.
    whois(QStringLiteral("127.0.0.1"), QStringLiteral("example.com"));
    EXPECT_EQ(status(), QStringLiteral("Connection refused."));
    EXPECT_EQ(find<QPushButton>("WhoisButton")->text(), QStringLiteral("Query &Whois Server"));

    // A name the resolver does not know.
    whois(QStringLiteral("no.such.host"), QStringLiteral("example.com"));
    EXPECT_EQ(status(), QStringLiteral("Host not found."));

    {  // A server that closes without a byte.
        Peer peer("127.0.0.1", 43, true, [](QTcpSocket* s) { s->disconnectFromHost(); });
        whois(QStringLiteral("127.0.0.1"), QStringLiteral("example.com"));
        EXPECT_EQ(ShownText(find<QPlainTextEdit>("txtWhois")), QStringLiteral("No Data Returned."));
        EXPECT_EQ(status(), QStringLiteral("Complete"));
    }
    {  // A flood is cut at the limit, with NUL bytes shown rather than ending the text.
        Peer peer("127.0.0.1", 43, true, [](QTcpSocket* s) {
            QByteArray line(63, 'w');
            line[0] = '\0';
            line += '\n';
            const QByteArray block = line.repeated(1024);
            for (int i = 0; i < 48; ++i) s->write(block);
        });
        whois(QStringLiteral("127.0.0.1"), QStringLiteral("example.com"));
        // Every kept line shows with its NUL; one LF is one line end in the box.
        const QString text = find<QPlainTextEdit>("txtWhois")->toPlainText();
        EXPECT_EQ(text.size(), kMaxReplyBytes);
        EXPECT_EQ(text.count(QChar(0x2400)), kMaxReplyBytes / 64);
        EXPECT_EQ(status(), QStringLiteral("Complete. The Reply Was Cut After 1024 KB."));
    }
    {  // A server that never answers runs until the second click cancels it.
        Peer peer("127.0.0.1", 43, true, [](QTcpSocket*) {});
        w->window().SelectTool(5);
        find<QComboBox>("WhoisServer")->setEditText(QStringLiteral("127.0.0.1"));
        auto* button = find<QPushButton>("WhoisButton");
        button->click();
        ASSERT_TRUE(until([&] { return !peer.request.isEmpty(); }));
        QTest::qWait(300);
        EXPECT_TRUE(w->window().state().Busy);
        w->clickAndSettle(button);
        EXPECT_EQ(status(), QStringLiteral("Whois Query Cancelled"));
        EXPECT_EQ(button->text(), QStringLiteral("Query &Whois Server"));
        EXPECT_FALSE(w->window().state().Busy);
        EXPECT_TRUE(until([&] { return peer.disconnects == 1; }));
    }
}

TEST_F(TcpQueryIntegrationTest, QuoteOfTheDay) {
    Peer peer("127.0.0.1", 17, false,
              [](QTcpSocket* s) { sendInPieces(s, {"\"Measure twice,\n", "cut once.\"\n"}); });
    w->window().SelectTool(8);
    find<QComboBox>("QODServer")->setEditText(QStringLiteral("127.0.0.1"));
    find<QPushButton>("GetQOD")->click();
    ASSERT_TRUE(until([&] { return find<QLabel>("QODLabel")->text() == QStringLiteral("Stop"); }));
    EXPECT_EQ(find<QPushButton>("GetQOD")->toolTip(), QStringLiteral("Stop Getting Quote of the Day (QoD)"));
    ASSERT_TRUE(until([&] { return !w->window().state().Busy; }));
    EXPECT_EQ(ShownText(find<QPlainTextEdit>("QODText")), QStringLiteral("\"Measure twice,\r\ncut once.\"\r\n"));
    EXPECT_EQ(find<QLabel>("QODLabel")->text(), QStringLiteral("Go"));
    EXPECT_EQ(find<QPushButton>("GetQOD")->toolTip(), QStringLiteral("Get Qoute of the Day (QoD)"));
    EXPECT_EQ(status(), QStringLiteral("Complete"));
}

TEST_F(TcpQueryIntegrationTest, TimeFromInetdAndTheClockSetFromIt) {
    w->window().SelectTool(8);
    find<QComboBox>("TimeServer")->setEditText(QStringLiteral("(Here, Loopback) 127.0.0.1"));
    auto* update = find<QPushButton>("UpdateTime");
    find<QPushButton>("GetTime")->click();
    ASSERT_TRUE(until([&] { return find<QLabel>("TimeLabel")->text() == QStringLiteral("Stop"); }));
    EXPECT_FALSE(update->isEnabled());
    ASSERT_TRUE(w->settle());
    EXPECT_EQ(status(), QStringLiteral("Complete"));
    EXPECT_TRUE(update->isEnabled());
    const QString shown = find<QLineEdit>("TimeText")->text();
    const auto read = ReadTimeValueText(shown);
    ASSERT_TRUE(read.has_value()) << shown.toStdString();
    EXPECT_LE(std::abs(read->secsTo(QDateTime::currentDateTimeUtc())), 5) << shown.toStdString();
    EXPECT_TRUE(w->prompts.texts().isEmpty());

    // No leaves the clock and the status line alone.
    w->clickAndSettle(update);
    ASSERT_EQ(w->prompts.questions.size(), 1);
    EXPECT_EQ(w->prompts.questions[0].text,
              QStringLiteral("Set Your System Clock Using The Returned Time (Adjusted For Locale Setting)?"));
    EXPECT_EQ(w->prompts.questions[0].caption, QStringLiteral("DOD Uvazeza Vuvor"));
    EXPECT_TRUE(w->clock.times.isEmpty());
    EXPECT_EQ(status(), QStringLiteral("Complete"));

    // Yes sets the clock to the instant shown.
    w->prompts.answers = {true};
    w->clickAndSettle(update);
    ASSERT_EQ(w->clock.times.size(), 1);
    EXPECT_EQ(w->clock.times[0], *read);
    EXPECT_EQ(status(), QStringLiteral("System Clock Set"));

    // A refusal is reported in the refuser's words.
    w->clock.refusal = QStringLiteral("Automatic time synchronization is enabled");
    w->prompts.answers = {true};
    w->clickAndSettle(update);
    EXPECT_EQ(status(), QStringLiteral("System Clock Not Set: Automatic time synchronization is enabled"));
}

TEST_F(TcpQueryIntegrationTest, TimeReplyOfTheWrongLengthIsInvalid) {
    Peer peer("127.0.0.2", 37, false, [](QTcpSocket* s) { sendInPieces(s, {"Sun Dec 13\r\n"}); });
    ASSERT_TRUE(peer.listening);
    w->window().SelectTool(8);
    find<QComboBox>("TimeServer")->setEditText(QStringLiteral("127.0.0.2"));
    find<QPushButton>("GetTime")->click();
    ASSERT_TRUE(until([&] { return !w->window().state().Busy; }));
    ASSERT_EQ(w->prompts.messages.size(), 1);
    EXPECT_EQ(w->prompts.messages[0].text, QStringLiteral("NTP Server returned an invalid response."));
    EXPECT_EQ(w->prompts.messages[0].caption, QStringLiteral("Invalid Response "));
    EXPECT_EQ(w->prompts.messages[0].icon, MessageIcon::Critical);
    EXPECT_TRUE(find<QLineEdit>("TimeText")->text().isEmpty());
    EXPECT_TRUE(find<QPushButton>("UpdateTime")->isEnabled());
    // With nothing shown the update button does nothing.
    w->clickAndSettle(find<QPushButton>("UpdateTime"));
    EXPECT_TRUE(w->prompts.questions.isEmpty());
}

TEST_F(TcpQueryIntegrationTest, FingerAgainstTheFingerDaemon) {
    struct Case {
        const char* query;
        QString start;
        QString contains;
    };
    const QString crlf = QStringLiteral("\r\n");
    const std::vector<Case> cases = {
        {" root @ 127.0.0.1 ", QStringLiteral("Looking Up root On 127.0.0.1") + crlf + crlf,
         QStringLiteral("Login: root")},
        {"root@127.0.0.3", QStringLiteral("Looking Up root On 127.0.0.3") + crlf + crlf,
         QStringLiteral("Cannot Connect to Finger Server.") + crlf + QStringLiteral("Connection refused.")},
        {"root@no.such@host", QStringLiteral("Looking Up root On no.such@host") + crlf + crlf,
         QStringLiteral("Unknown Host: no.such@host")},
        // An empty user asks the host for its list of users.
        {"@127.0.0.1", QStringLiteral("Looking Up The User List On 127.0.0.1") + crlf + crlf,
         QStringLiteral("Finger Operation Complete")},
        {"root", QStringLiteral("Invalid EMail Address Format") + crlf, QString()},
    };
    w->window().SelectTool(6);
    for (const Case& c : cases) {
        find<QLineEdit>("FingerQuery")->setText(QString::fromUtf8(c.query));
        w->clickAndSettle(find<QPushButton>("FingerButton"));
        const QString text = ShownText(find<QPlainTextEdit>("FingerText"));
        EXPECT_TRUE(text.startsWith(c.start)) << c.query << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(c.contains)) << c.query << ": " << text.toStdString();
        if (!c.contains.isEmpty()) {
            EXPECT_TRUE(text.endsWith(crlf + QStringLiteral("Finger Operation Complete"))) << text.toStdString();
        }
        EXPECT_TRUE(find<QPushButton>("FingerButton")->isEnabled());
        EXPECT_FALSE(w->window().state().Busy);
    }
}

TEST_F(TcpQueryIntegrationTest, ClosingDuringAQueryToASilentHostEndsIt) {
    // Each server takes the connection and never says a word.
    Peer whois("127.0.0.1", 43, false, [](QTcpSocket*) {});
    Peer quote("127.0.0.1", 17, false, [](QTcpSocket*) {});
    Peer time("127.0.0.2", 37, false, [](QTcpSocket*) {});
    Peer finger("127.0.0.2", 79, false, [](QTcpSocket*) {});
    for (Peer* peer : {&whois, &quote, &time, &finger}) ASSERT_TRUE(peer->listening);
    const struct {
        int page;
        const char* box;
        const char* server;
        const char* button;
        Peer* peer;
    } cases[] = {
        {5, "WhoisServer", "127.0.0.1", "WhoisButton", &whois},
        {8, "QODServer", "127.0.0.1", "GetQOD", &quote},
        {8, "TimeServer", "127.0.0.2", "GetTime", &time},
        {6, nullptr, nullptr, "FingerButton", &finger},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        w = std::make_unique<WindowHarness>();
        w->window().SelectTool(c.page);
        if (c.box) find<QComboBox>(c.box)->setEditText(QString::fromLatin1(c.server));
        find<QLineEdit>("FingerQuery")->setText(QStringLiteral("root@127.0.0.2"));
        const int before = c.peer->connections;
        ExpectCloseEndsTheRun(
            *w, [&] { find<QPushButton>(c.button)->click(); },
            [&] { return c.peer->connections > before; });
        // The connection went with the run.
        EXPECT_TRUE(until([&] { return c.peer->disconnects == c.peer->connections; }));
    }
}

TEST_F(TcpQueryIntegrationTest, FingerStopEndsAQueryThatTrickles) {
    // A server that sends a byte every 200 ms and never ends.
    Peer trickle("127.0.0.2", 79, true, [](QTcpSocket* s) {
        auto* timer = new QTimer(s);
        QObject::connect(timer, &QTimer::timeout, s, [s] { s->write("."); });
        timer->start(200);
    });
    ASSERT_TRUE(trickle.listening);
    w->window().SelectTool(6);
    auto* stop = find<QPushButton>("FingerStop");
    EXPECT_FALSE(stop->isEnabled());
    find<QLineEdit>("FingerQuery")->setText(QStringLiteral("slow@127.0.0.2"));
    find<QPushButton>("FingerButton")->click();
    ASSERT_TRUE(until([&] { return trickle.connections == 1 && stop->isEnabled(); }));
    // The other tools wait for it: the tool bar is off while it runs.
    EXPECT_FALSE(find<QWidget>("RUDAvudEru")->isEnabled());
    QTest::qWait(700);
    w->clickAndSettle(stop);
    const QString text = ShownText(find<QPlainTextEdit>("FingerText"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Looking Up slow On 127.0.0.2\r\n\r\n..")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nFinger Operation Stopped"))) << text.toStdString();
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_TRUE(find<QPushButton>("FingerButton")->isEnabled());
    EXPECT_TRUE(find<QWidget>("RUDAvudEru")->isEnabled());
    EXPECT_TRUE(until([&] { return trickle.disconnects == 1; }));
}

}  // namespace
}  // namespace uvv::test
