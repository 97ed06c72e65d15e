// The NetBIOS dialog on loopback: replies from responders of the test's own on a name service
// port of the test's (the dialog is told which), replies that must be dropped, undecodable
// replies, a flood, names that do not resolve and a host without a name service.

#include "netbios/NodeStatusBytes.h"
#include "netbios/core/NetBiosModule.h"
#include "netbios/ui/NetBiosForm.h"
#include "shell/core/VisibleText.h"
#include "support/FakeShell.h"
#include "support/FixedSystemFacts.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>

namespace uvv {
namespace {

using test::NodeStatusReply;

const QString kTransmitError = QStringLiteral(
    "An error occurred while attempting to transmit to the requested host.  Please check the Host "
    "Name, IP Address, or NetBIOS Name for an input error.");

// A name service of the test's own at an address, on `port` (0: a free one): records the
// requests and answers each with the next queued reply (nothing once the queue is empty).
class Responder {
public:
    explicit Responder(const char* address, quint16 port = 0) {
        bound = socket.bind(QHostAddress(QString::fromLatin1(address)), port);
        QObject::connect(&socket, &QUdpSocket::readyRead, [this] {
            while (socket.hasPendingDatagrams()) {
                const QNetworkDatagram request = socket.receiveDatagram();
                requests << request.data();
                if (replies.isEmpty()) continue;
                socket.writeDatagram(replies.takeFirst(), request.senderAddress(),
                                     static_cast<quint16>(request.senderPort()));
            }
        });
    }
    quint16 port() const { return socket.localPort(); }
    // Sends a datagram to the dialog's socket unasked.
    void send(const QByteArray& bytes, quint16 port) { socket.writeDatagram(bytes, QHostAddress::LocalHost, port); }

    QUdpSocket socket;
    bool bound = false;
    QList<QByteArray> requests;
    QList<QByteArray> replies;
};

QString shownTable(const QByteArray& reply) {
    QString text = *NameTableText(reply);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// What the text box shows while a query to `address` waits for its reply.
QString waitingFor(const QString& address) {
    return QStringLiteral("Waiting For A Reply From ") + address + QStringLiteral(" ...");
}

class NetBiosFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell.platform().resolver = &resolver;
        shell.platform().facts = &facts;
        facts.host = QStringLiteral("ws1");
        resolver.addHost(QStringLiteral("ws1"), {Ipv4Bytes{127, 0, 0, 1}});
        resolver.addHost(QStringLiteral("other"), {Ipv4Bytes{127, 0, 0, 3}});
        ASSERT_TRUE(responder.bound);
    }
    static bool until(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

    test::FakeShell shell;
    test::TableNameResolver resolver;
    test::FixedSystemFacts facts;
    // The name service of "ws1" (127.0.0.1); the dialogs of a test ask its port.
    Responder responder{"127.0.0.1"};
};

TEST_F(NetBiosFormTest, TheFormHasItsCaptionsAndAFixedPitchTextBox) {
    facts.host.clear();
    NetBiosForm dialog(shell);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("DOD Uvazeza Vuvor - NetBIOS Query"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              QStringLiteral("Enter Host Name, IP Address, or NetBIOS Name:"));
    EXPECT_EQ(dialog.form().QueryHostButton->text(), QStringLiteral("&Query Host"));
    EXPECT_EQ(dialog.form().ClearText->text(), QStringLiteral("&Clear Results"));
    EXPECT_EQ(dialog.form().OKButton->text(), QStringLiteral("&OK"));
    // The table's columns line up: narrow and wide letters take the same width.
    const QFontMetrics metrics(dialog.form().NetBiosText->font());
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W')));
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('.')), metrics.horizontalAdvance(QLatin1Char('M')));
    EXPECT_EQ(dialog.NBWinsock().objectName(), QStringLiteral("NBWinsock"));
}

TEST_F(NetBiosFormTest, AQueryShowsTheNameTableOfTheLocalHost) {
    const QByteArray reply = NodeStatusReply({{"WS1", 0x00, 0x0400}, {"WORKGROUP", 0x1E, 0x8400}});
    responder.replies << reply;
    NetBiosForm dialog(shell, nullptr, responder.port());
    // Loading fills in the local host but asks nothing yet.
    EXPECT_EQ(dialog.form().NetBiosHost->text(), QStringLiteral("ws1"));
    QCoro::waitFor(dialog.QueryHostButton_Click());
    EXPECT_EQ(responder.requests, QList<QByteArray>{NodeStatusRequest()});
    EXPECT_EQ(dialog.form().NetBiosText->toPlainText(), shownTable(reply));
    EXPECT_TRUE(shell.prompts.messages.isEmpty());

    dialog.form().ClearText->click();
    EXPECT_TRUE(dialog.form().NetBiosText->toPlainText().isEmpty());
    dialog.form().OKButton->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}

TEST_F(NetBiosFormTest, OnlyTheFirstReplyOfTheQueriedHostWithTheRequestsIdentifierIsShown) {
    Responder otherHost("127.0.0.3", responder.port());
    ASSERT_TRUE(otherHost.bound);
    QUdpSocket otherPort;
    ASSERT_TRUE(otherPort.bind(QHostAddress::LocalHost, 0));

    NetBiosForm dialog(shell, nullptr, responder.port());
    QStringList shown;
    QObject::connect(dialog.form().NetBiosText, &QPlainTextEdit::textChanged,
                     [&] { shown << dialog.form().NetBiosText->toPlainText(); });
    // The responder stays silent; what reaches the dialog comes unasked while the query waits.
    QCoro::Task<> query = dialog.QueryHostButton_Click();
    ASSERT_TRUE(until([&] { return !responder.requests.isEmpty(); }));
    const quint16 port = dialog.NBWinsock().localPort();
    const QByteArray intruder = NodeStatusReply({{"INTRUDER", 0x00, 0x0400}});
    otherHost.socket.writeDatagram(intruder, QHostAddress::LocalHost, port);   // another host
    otherPort.writeDatagram(intruder, QHostAddress::LocalHost, port);          // another port
    responder.send(NodeStatusReply({{"INTRUDER", 0x00, 0x0400}}, {}, 0x3038), port);  // another id
    const QByteArray first = NodeStatusReply({{"FIRST", 0x00, 0x0400}});
    responder.send(first, port);
    // A second answer of the same host comes too late: the query has its reply.
    responder.send(NodeStatusReply({{"SECOND", 0x00, 0x0400}}), port);
    QCoro::waitFor(std::move(query));
    QTest::qWait(100);
    EXPECT_EQ(shown, (QStringList{waitingFor(QStringLiteral("127.0.0.1")), shownTable(first)}));
    EXPECT_TRUE(shell.prompts.messages.isEmpty());

    // A query to another host: a late reply of the first host no longer counts.
    shown.clear();
    dialog.form().NetBiosHost->setText(QStringLiteral("other"));
    const QByteArray fromOther = NodeStatusReply({{"OTHER", 0x20, 0x0400}});
    QCoro::Task<> second = dialog.QueryHostButton_Click();
    ASSERT_TRUE(until([&] { return !otherHost.requests.isEmpty(); }));
    responder.send(first, port);
    QTest::qWait(50);
    otherHost.socket.writeDatagram(fromOther, QHostAddress::LocalHost, port);
    QCoro::waitFor(std::move(second));
    EXPECT_EQ(shown, (QStringList{waitingFor(QStringLiteral("127.0.0.3")), shownTable(fromOther)}));
    EXPECT_EQ(otherHost.requests, QList<QByteArray>{NodeStatusRequest()});
}

TEST_F(NetBiosFormTest, AReplyShortOfItsLayoutIsToldAndLeavesTheText) {
    const QByteArray good = NodeStatusReply({{"WS1", 0x00, 0x0400}});
    responder.replies << good;
    NetBiosForm dialog(shell, nullptr, responder.port());
    QCoro::waitFor(dialog.QueryHostButton_Click());
    ASSERT_EQ(dialog.form().NetBiosText->toPlainText(), shownTable(good));

    QByteArray claims255 = good.left(60);
    claims255[56] = char(255);
    QByteArray longData = good;
    longData[54] = char(0x7F);
    const QList<QByteArray> malformed = {good.left(56), good.left(80), claims255, longData, QByteArray("\x30\x39", 2)};
    for (const QByteArray& bytes : malformed) {
        const qsizetype before = shell.prompts.messages.size();
        responder.replies << bytes;
        QCoro::waitFor(dialog.QueryHostButton_Click());
        ASSERT_EQ(shell.prompts.messages.size(), before + 1) << bytes.size();
        EXPECT_EQ(shell.prompts.messages.last(),
                  (test::ShownMessage{QStringLiteral("Host Could Not Provide Requested Information"),
                                      MessageIcon::Information, QStringLiteral("DOD Uvazeza Vuvor")}));
        EXPECT_EQ(dialog.form().NetBiosText->toPlainText(), shownTable(good));
    }
}

TEST_F(NetBiosFormTest, AHostThatCannotBeResolvedIsToldAndNothingIsSent) {
    NetBiosForm dialog(shell, nullptr, responder.port());
    dialog.form().NetBiosText->setPlainText(QStringLiteral("earlier"));
    for (const char* host : {"no.such.host", "", "   "}) {
        dialog.form().NetBiosHost->setText(QString::fromLatin1(host));
        QCoro::waitFor(dialog.QueryHostButton_Click());
        ASSERT_EQ(shell.prompts.messages.size(), 1) << host;
        EXPECT_EQ(shell.prompts.messages[0],
                  (test::ShownMessage{kTransmitError, MessageIcon::None, QStringLiteral("viRIREZAD")}));
        shell.prompts.messages.clear();
    }
    EXPECT_EQ(dialog.form().NetBiosText->toPlainText(), QStringLiteral("earlier"));
    QTest::qWait(100);
    EXPECT_TRUE(responder.requests.isEmpty());
}

TEST_F(NetBiosFormTest, ASilentHostGetsNoReplyAfterThreeSecondsWithTheWaitShownMeanwhile) {
    // The responder hears the request and never answers.
    NetBiosForm dialog(shell, nullptr, responder.port());
    dialog.form().NetBiosText->setPlainText(QStringLiteral("earlier"));
    QElapsedTimer clock;
    clock.start();
    QCoro::Task<> query = dialog.QueryHostButton_Click();
    ASSERT_TRUE(until([&] { return !responder.requests.isEmpty(); }));
    EXPECT_EQ(dialog.form().NetBiosText->toPlainText(), waitingFor(QStringLiteral("127.0.0.1")));
    QCoro::waitFor(std::move(query));
    // The wait is the three seconds a host is given, not less.
    EXPECT_GE(clock.elapsed(), 2800);
    EXPECT_EQ(dialog.form().NetBiosText->toPlainText(), QStringLiteral("No Reply From 127.0.0.1"));
    EXPECT_TRUE(shell.prompts.messages.isEmpty());
    EXPECT_EQ(responder.requests, QList<QByteArray>{NodeStatusRequest()});

    // A reply after the wait has ended is dropped; the next query is answered.
    responder.send(NodeStatusReply({{"LATE", 0x00, 0x0400}}), dialog.NBWinsock().localPort());
    QTest::qWait(100);
    EXPECT_EQ(dialog.form().NetBiosText->toPlainText(), QStringLiteral("No Reply From 127.0.0.1"));
    const QByteArray reply = NodeStatusReply({{"WS1", 0x00, 0x0400}});
    responder.replies << reply;
    QCoro::waitFor(dialog.QueryHostButton_Click());
    EXPECT_EQ(dialog.form().NetBiosText->toPlainText(), shownTable(reply));
}

TEST_F(NetBiosFormTest, ControlBytesOfANameShowAsWhatTheyAre) {
    // Bytes below 32 show as "." in the table; DEL and the C1 controls are made visible.
    const QByteArray reply = NodeStatusReply(
        {{QByteArray("A\x7f" "B\x85" "C\x01" "D"), 0x00, 0x0400}, {"PLAIN", 0x20, 0x0400}});
    responder.replies << reply;
    NetBiosForm dialog(shell, nullptr, responder.port());
    QCoro::waitFor(dialog.QueryHostButton_Click());
    const QString shown = dialog.form().NetBiosText->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("A\u2421B[U+0085]C.D"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("PLAIN          <20>"))) << shown.toStdString();
    for (const QChar c : shown)
        EXPECT_TRUE(c == QLatin1Char('\n') || !IsHiddenControl(c.unicode())) << int(c.unicode());
}

TEST_F(NetBiosFormTest, AHostWithoutANameServiceGivesTheSocketErrorOnce) {
    // A port nothing listens on: the host refuses.
    quint16 closed = 0;
    {
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
        closed = probe.localPort();
    }
    NetBiosForm dialog(shell, nullptr, closed);
    QCoro::waitFor(dialog.QueryHostButton_Click());
    QTest::qWait(200);
    ASSERT_EQ(shell.prompts.messages.size(), 1);
    EXPECT_EQ(shell.prompts.messages[0],
              (test::ShownMessage{QStringLiteral("Winsock ERROR: (10061) - Connection refused."),
                                  MessageIcon::None, QStringLiteral("viRIREZAD")}));
    EXPECT_TRUE(dialog.form().NetBiosText->toPlainText().isEmpty());

    // The socket still hears a reply after the refusal.
    Responder late("127.0.0.1", closed);
    ASSERT_TRUE(late.bound);
    const QByteArray reply = NodeStatusReply({{"LATE", 0x00, 0x0400}});
    late.replies << reply;
    QCoro::waitFor(dialog.QueryHostButton_Click());
    EXPECT_EQ(dialog.form().NetBiosText->toPlainText(), shownTable(reply));
    EXPECT_EQ(shell.prompts.messages.size(), 1);
}

TEST_F(NetBiosFormTest, AFloodOfRepliesLeavesTheWindowAnswering) {
    NetBiosForm dialog(shell, nullptr, responder.port());
    QCoro::Task<> query = dialog.QueryHostButton_Click();
    ASSERT_TRUE(until([&] { return !responder.requests.isEmpty(); }));
    const quint16 port = dialog.NBWinsock().localPort();
    // Valid replies from the name service's own address and port, as fast as they go, on a
    // thread of the test's, until the window has shown it answers.
    const int fd = ::dup(static_cast<int>(responder.socket.socketDescriptor()));
    std::atomic<bool> flooding{true};
    std::atomic<int> sent{0};
    const QByteArray valid = NodeStatusReply({{"FLOOD", 0x00, 0x0400}});
    std::thread flood([&] {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        while (flooding.load()) {
            ::sendto(fd, valid.constData(), static_cast<size_t>(valid.size()), MSG_DONTWAIT,
                     reinterpret_cast<const sockaddr*>(&to), sizeof to);
            ++sent;
        }
    });
    ASSERT_TRUE(until([&] { return sent.load() > 1000; }));
    // A timer due now runs while the flood goes on: no handler reads on while data keeps coming.
    bool answered = false;
    QTimer::singleShot(0, [&] { answered = flooding.load(); });
    const bool inTime = until([&] { return answered; });
    flooding = false;
    flood.join();
    ::close(fd);
    QCoro::waitFor(std::move(query));
    EXPECT_TRUE(inTime);
    EXPECT_EQ(dialog.form().NetBiosText->toPlainText(), shownTable(valid));
}

TEST_F(NetBiosFormTest, OpeningShowsTheDialogModallyInTheBusyStateWithoutAskingFirst) {
    facts.host = QStringLiteral("other");
    QString hostShown;
    bool busyWhileOpen = false;
    QString textShown;
    shell.onModal = [&](QDialog& dialog) {
        // The dialog stays open a while: a query it started by itself would have gone out.
        QTest::qWait(200);
        hostShown = static_cast<NetBiosForm&>(dialog).form().NetBiosHost->text();
        textShown = static_cast<NetBiosForm&>(dialog).form().NetBiosText->toPlainText();
        busyWhileOpen = shell.busy();
        return int(QDialog::Accepted);
    };
    QCoro::waitFor(OpenNetBiosForm(shell, nullptr));
    EXPECT_EQ(shell.dialogsShown, 1);
    EXPECT_EQ(hostShown, QStringLiteral("other"));
    EXPECT_TRUE(textShown.isEmpty());
    EXPECT_TRUE(shell.prompts.messages.isEmpty());

    // A machine whose own name does not resolve opens the dialog without a message.
    facts.host = QStringLiteral("unresolvable-self");
    QCoro::waitFor(OpenNetBiosForm(shell, nullptr));
    EXPECT_EQ(shell.dialogsShown, 2);
    EXPECT_EQ(hostShown, QStringLiteral("unresolvable-self"));
    EXPECT_TRUE(shell.prompts.messages.isEmpty());
    EXPECT_TRUE(busyWhileOpen);
    EXPECT_EQ(shell.begins, 2);
    EXPECT_EQ(shell.endActivities, 2);
    EXPECT_FALSE(shell.busy());
    // A second dialog does not open while the shell is busy (another run, or the first dialog).
    shell.BeginActivity();
    QCoro::waitFor(OpenNetBiosForm(shell, nullptr));
    EXPECT_EQ(shell.dialogsShown, 2);
}

}  // namespace
}  // namespace uvv
