// The NetBIOS dialog on loopback: replies from responders of the test's own on port 137 (which
// needs root; those tests skip otherwise), replies that must be dropped, undecodable replies,
// names that do not resolve and a host without a name service.

#include "netbios/NodeStatusBytes.h"
#include "netbios/core/NetBiosModule.h"
#include "netbios/ui/NetBiosForm.h"
#include "support/FakeShell.h"
#include "support/FixedSystemFacts.h"

#include <QFontMetrics>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace uvv {
namespace {

using test::NodeStatusReply;

const QString kTransmitError = QStringLiteral(
    "An error occurred while attempting to transmit to the requested host.  Please check the Host "
    "Name, IP Address, or NetBIOS Name for an input error.");

// A name service of the test's own at an address on port 137: records the requests and answers
// each with the next queued reply (nothing once the queue is empty).
class Responder {
public:
    explicit Responder(const char* address) {
        bound = socket.bind(QHostAddress(QString::fromLatin1(address)), kNetBiosNamePort);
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

class NetBiosFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell.platform().resolver = &resolver;
        shell.platform().facts = &facts;
        facts.host = QStringLiteral("ws1");
        resolver.addHost(QStringLiteral("ws1"), {Ipv4Bytes{127, 0, 0, 1}});
        resolver.addHost(QStringLiteral("other"), {Ipv4Bytes{127, 0, 0, 3}});
    }
    // A responder on 127.0.0.1:137, or a skip when this process may not bind it.
    std::unique_ptr<Responder> localResponder() {
        auto r = std::make_unique<Responder>("127.0.0.1");
        if (!r->bound) return nullptr;
        return r;
    }
    static bool until(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

    test::FakeShell shell;
    test::TableNameResolver resolver;
    test::FixedSystemFacts facts;
};

#define REQUIRE_PORT_137(r)                                                                  \
    if (!(r)) GTEST_SKIP() << "cannot bind 127.0.0.1:137 (needs root, and a free port)";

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

TEST_F(NetBiosFormTest, LoadingQueriesTheLocalHostAndShowsItsNameTable) {
    auto r = localResponder();
    REQUIRE_PORT_137(r);
    const QByteArray reply = NodeStatusReply({{"WS1", 0x00, 0x0400}, {"WORKGROUP", 0x1E, 0x8400}});
    r->replies << reply;
    NetBiosForm dialog(shell);
    EXPECT_EQ(dialog.form().NetBiosHost->text(), QStringLiteral("ws1"));
    ASSERT_TRUE(until([&] { return !dialog.form().NetBiosText->toPlainText().isEmpty(); }));
    EXPECT_EQ(r->requests, QList<QByteArray>{NodeStatusRequest()});
    EXPECT_EQ(dialog.form().NetBiosText->toPlainText(), shownTable(reply));
    EXPECT_TRUE(shell.prompts.messages.isEmpty());

    dialog.form().ClearText->click();
    EXPECT_TRUE(dialog.form().NetBiosText->toPlainText().isEmpty());
    dialog.form().OKButton->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}

TEST_F(NetBiosFormTest, OnlyTheQueriedHostsReplyWithTheRequestsIdentifierIsShown) {
    auto r = localResponder();
    REQUIRE_PORT_137(r);
    Responder otherHost("127.0.0.3");
    ASSERT_TRUE(otherHost.bound);
    QUdpSocket otherPort;
    ASSERT_TRUE(otherPort.bind(QHostAddress::LocalHost, 0));

    const QByteArray first = NodeStatusReply({{"FIRST", 0x00, 0x0400}});
    r->replies << first;
    NetBiosForm dialog(shell);
    ASSERT_TRUE(until([&] { return !dialog.form().NetBiosText->toPlainText().isEmpty(); }));
    QStringList shown;
    QObject::connect(dialog.form().NetBiosText, &QPlainTextEdit::textChanged,
                     [&] { shown << dialog.form().NetBiosText->toPlainText(); });
    const quint16 port = dialog.NBWinsock().localPort();

    const QByteArray intruder = NodeStatusReply({{"INTRUDER", 0x00, 0x0400}});
    otherHost.socket.writeDatagram(intruder, QHostAddress::LocalHost, port);   // another host
    otherPort.writeDatagram(intruder, QHostAddress::LocalHost, port);          // another port
    r->send(NodeStatusReply({{"INTRUDER", 0x00, 0x0400}}, {}, 0x3038), port);  // another identifier
    // The same host's answer that follows them all is the one shown.
    const QByteArray last = NodeStatusReply({{"LAST", 0x00, 0x0400}});
    r->send(last, port);
    ASSERT_TRUE(until([&] { return !shown.isEmpty(); }));
    QTest::qWait(100);
    EXPECT_EQ(shown, QStringList{shownTable(last)});
    EXPECT_TRUE(shell.prompts.messages.isEmpty());

    // A query to another host: a late reply of the first host no longer counts.
    shown.clear();
    dialog.form().NetBiosHost->setText(QStringLiteral("other"));
    const QByteArray fromOther = NodeStatusReply({{"OTHER", 0x20, 0x0400}});
    otherHost.replies << fromOther;
    dialog.QueryHostButton_Click();
    r->send(first, port);
    ASSERT_TRUE(until([&] { return !shown.isEmpty(); }));
    QTest::qWait(100);
    EXPECT_EQ(shown, QStringList{shownTable(fromOther)});
    EXPECT_EQ(otherHost.requests, QList<QByteArray>{NodeStatusRequest()});
}

TEST_F(NetBiosFormTest, AReplyShortOfItsLayoutIsToldAndLeavesTheText) {
    auto r = localResponder();
    REQUIRE_PORT_137(r);
    const QByteArray good = NodeStatusReply({{"WS1", 0x00, 0x0400}});
    r->replies << good;
    NetBiosForm dialog(shell);
    ASSERT_TRUE(until([&] { return !dialog.form().NetBiosText->toPlainText().isEmpty(); }));

    QByteArray claims255 = good.left(60);
    claims255[56] = char(255);
    QByteArray longData = good;
    longData[54] = char(0x7F);
    const QList<QByteArray> malformed = {good.left(56), good.left(80), claims255, longData, QByteArray("\x30\x39", 2)};
    for (const QByteArray& bytes : malformed) {
        const qsizetype before = shell.prompts.messages.size();
        r->send(bytes, dialog.NBWinsock().localPort());
        ASSERT_TRUE(until([&] { return shell.prompts.messages.size() > before; })) << bytes.size();
        EXPECT_EQ(shell.prompts.messages.last(),
                  (test::ShownMessage{QStringLiteral("Host Could Not Provide Requested Information"),
                                      MessageIcon::Information, QStringLiteral("DOD Uvazeza Vuvor")}));
        EXPECT_EQ(dialog.form().NetBiosText->toPlainText(), shownTable(good));
    }
    EXPECT_EQ(shell.prompts.messages.size(), malformed.size());
}

TEST_F(NetBiosFormTest, AHostThatCannotBeResolvedIsToldAndNothingIsSent) {
    auto r = localResponder();
    facts.host.clear();
    NetBiosForm dialog(shell);
    // The empty host at load is the first of these.
    ASSERT_EQ(shell.prompts.texts(), QStringList{kTransmitError});
    dialog.form().NetBiosText->setPlainText(QStringLiteral("earlier"));
    shell.prompts.messages.clear();
    for (const char* host : {"no.such.host", "", "   "}) {
        dialog.form().NetBiosHost->setText(QString::fromLatin1(host));
        dialog.QueryHostButton_Click();
        ASSERT_EQ(shell.prompts.messages.size(), 1) << host;
        EXPECT_EQ(shell.prompts.messages[0],
                  (test::ShownMessage{kTransmitError, MessageIcon::None, QStringLiteral("viRIREZAD")}));
        shell.prompts.messages.clear();
    }
    EXPECT_EQ(dialog.form().NetBiosText->toPlainText(), QStringLiteral("earlier"));
    if (r) {
        QTest::qWait(100);
        EXPECT_TRUE(r->requests.isEmpty());
    }
}

TEST_F(NetBiosFormTest, AHostWithoutANameServiceGivesTheSocketErrorOnce) {
    {
        // Something of the machine's own answering on 127.0.0.1:137 would not refuse.
        QUdpSocket probe;
        if (!probe.bind(QHostAddress::LocalHost, kNetBiosNamePort) &&
            probe.error() == QAbstractSocket::AddressInUseError)
            GTEST_SKIP() << "127.0.0.1:137 is in use on this machine";
    }
    NetBiosForm dialog(shell);
    ASSERT_TRUE(until([&] { return !shell.prompts.messages.isEmpty(); }));
    QTest::qWait(200);
    ASSERT_EQ(shell.prompts.messages.size(), 1);
    EXPECT_EQ(shell.prompts.messages[0],
              (test::ShownMessage{QStringLiteral("Winsock ERROR: (10061) - Connection refused."),
                                  MessageIcon::None, QStringLiteral("viRIREZAD")}));
    EXPECT_TRUE(dialog.form().NetBiosText->toPlainText().isEmpty());

    // The socket still hears a reply after the refusal.
    auto r = localResponder();
    if (!r) return;
    const QByteArray reply = NodeStatusReply({{"LATE", 0x00, 0x0400}});
    r->replies << reply;
    dialog.QueryHostButton_Click();
    ASSERT_TRUE(until([&] { return !dialog.form().NetBiosText->toPlainText().isEmpty(); }));
    EXPECT_EQ(dialog.form().NetBiosText->toPlainText(), shownTable(reply));
    EXPECT_EQ(shell.prompts.messages.size(), 1);
}

TEST_F(NetBiosFormTest, OpeningShowsTheDialogModallyForTheLocalHost) {
    facts.host = QStringLiteral("other");
    QString hostShown;
    shell.onModal = [&](QDialog& dialog) {
        hostShown = static_cast<NetBiosForm&>(dialog).form().NetBiosHost->text();
        return int(QDialog::Accepted);
    };
    OpenNetBiosForm(shell, nullptr);
    EXPECT_EQ(shell.dialogsShown, 1);
    EXPECT_EQ(hostShown, QStringLiteral("other"));
    EXPECT_TRUE(resolver.forwardLookups().contains(QStringLiteral("other")));
}

}  // namespace
}  // namespace uvv
