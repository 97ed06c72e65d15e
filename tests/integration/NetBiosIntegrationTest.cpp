// The NetBIOS dialog through the real window against Samba's nmbd in a network namespace the test
// creates: its name table and MAC address as nmblookup -A prints them for the same host, and a
// second host of the test's own whose replies must be ignored.

#include "WindowHarness.h"
#include "netbios/NodeStatusBytes.h"
#include "netbios/ui/NetBiosForm.h"
#include "support/NetNamespace.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>

namespace uvv::test {
namespace {

constexpr const char* kSamba = "198.18.20.2";
constexpr const char* kClientOnRogueLink = "198.18.21.1";
constexpr const char* kRogue = "198.18.21.2";

// One name of a table as both programs show it.
struct Entry {
    QString name;
    QString suffix;  // two upper-case hex digits
    bool group = false;
    bool active = false;
    bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << e.name.toStdString() << "<" << e.suffix.toStdString() << ">" << (e.group ? " group" : "")
               << (e.active ? " active" : "");
}

struct Table {
    QList<Entry> entries;
    QString mac;
};

// What nmblookup -A prints: "\tNAME            <00> - <GROUP> B <ACTIVE> " lines and the MAC line.
Table parseNmblookup(const QString& output) {
    static const QRegularExpression line(
        QStringLiteral("^\\t(.{15}) <([0-9a-fA-F]{2})> -\\s+(<GROUP>)?\\s*\\S\\s+(.*)$"));
    static const QRegularExpression mac(QStringLiteral("MAC Address = ([0-9A-F-]{17})"));
    Table table;
    for (const QString& text : output.split(QLatin1Char('\n'))) {
        const auto m = line.match(text);
        if (m.hasMatch())
            table.entries << Entry{m.captured(1).trimmed(), m.captured(2).toUpper(), !m.captured(3).isEmpty(),
                                   m.captured(4).contains(QStringLiteral("<ACTIVE>"))};
        const auto a = mac.match(text);
        if (a.hasMatch()) table.mac = a.captured(1);
    }
    return table;
}

// What the dialog shows: "NAME           <00>  UNIQUE      Registered" lines and the MAC line.
Table parseDialog(const QString& text) {
    static const QRegularExpression line(
        QStringLiteral("^(.{15})<([0-9A-F]{2})>  (UNIQUE|GROUP)\\s+(.*)$"));
    static const QRegularExpression mac(QStringLiteral("^MAC Address = ([0-9A-F-]{17})$"));
    Table table;
    for (const QString& text : text.split(QLatin1Char('\n'))) {
        const auto m = line.match(text);
        if (m.hasMatch())
            table.entries << Entry{m.captured(1).trimmed(), m.captured(2), m.captured(3) == QLatin1String("GROUP"),
                                   m.captured(4).contains(QStringLiteral("Registered"))};
        const auto a = mac.match(text);
        if (a.hasMatch()) table.mac = a.captured(1);
    }
    return table;
}

void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write " + path.toStdString());
    file.write(text);
}

// A Samba configuration whose state lives under `dir`.
QByteArray sambaConf(const QString& dir, const char* name, const char* interfaces) {
    const QByteArray d = dir.toUtf8();
    return "[global]\n"
           "netbios name = " + QByteArray(name) + "\n"
           "workgroup = UVVTESTGROUP\n"
           "interfaces = " + QByteArray(interfaces) + "\n"
           "bind interfaces only = yes\n"
           "local master = no\npreferred master = no\ndomain master = no\n"
           "dns proxy = no\nwins support = no\nload printers = no\n"
           "lock directory = " + d + "/lock\nstate directory = " + d + "/state\n"
           "cache directory = " + d + "/cache\npid directory = " + d + "/pid\n"
           "private dir = " + d + "/private\nncalrpc dir = " + d + "/ncalrpc\n"
           "log file = " + d + "/log.%m\n";
}

class NetBiosIntegrationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!NetTestBed::unavailableReason().empty()) return;
        if (::access("/usr/sbin/nmbd", X_OK) != 0 || ::access("/usr/bin/nmblookup", X_OK) != 0) {
            missing_ = "Samba's nmbd and nmblookup are not installed (packages samba, samba-common-bin)";
            return;
        }
        try {
            bed_ = std::make_unique<NetTestBed>();
            NetNamespace& client = bed_->addNamespace("client");
            client_ = &client;
            NetNamespace& samba = bed_->addNamespace("samba");
            NetNamespace& rogue = bed_->addNamespace("rogue");
            bed_->link(client, "198.18.20.1/24", samba, std::string(kSamba) + "/24");
            bed_->link(client, std::string(kClientOnRogueLink) + "/24", rogue, std::string(kRogue) + "/24");
            rogue_ = &rogue;
            dir_ = std::make_unique<QTemporaryDir>();
            for (const char* sub : {"server", "client"})
                for (const char* d : {"lock", "state", "cache", "pid", "private", "ncalrpc"})
                    QDir(dir_->path()).mkpath(QStringLiteral("%1/%2").arg(QLatin1String(sub), QLatin1String(d)));
            const QString serverConf = dir_->filePath(QStringLiteral("server/smb.conf"));
            clientConf_ = dir_->filePath(QStringLiteral("client/smb.conf")).toStdString();
            writeFile(serverConf, sambaConf(dir_->filePath(QStringLiteral("server")), "UVVNBTEST", "198.18.20.2/24"));
            writeFile(QString::fromStdString(clientConf_),
                      sambaConf(dir_->filePath(QStringLiteral("client")), "UVVCLIENT", "198.18.20.1/24"));
            bed_->spawn(samba,
                        {"/bin/sh", "-c",
                         "echo ready; exec /usr/sbin/nmbd -F --no-process-group -s " + serverConf.toStdString() +
                             " </dev/null >" + dir_->filePath(QStringLiteral("server/nmbd.out")).toStdString() + " 2>&1"},
                        "ready");
            // nmbd answers once its names are registered; wait until two looks a second apart agree.
            QString previous;
            for (int i = 0; i < 60; ++i) {
                const QString now = nmblookup();
                if (!parseNmblookup(now).entries.isEmpty() && now == previous) break;
                previous = now;
                QTest::qWait(1000);
            }
            if (parseNmblookup(previous).entries.isEmpty()) throw std::runtime_error("nmbd never answered");
            // The window's sockets, and the threads it starts, live in the client namespace.
            visit_.enter(client);
        } catch (const std::exception& e) {
            setupError_ = e.what();
        }
    }
    static void TearDownTestSuite() {
        visit_.leave();
        bed_.reset();
        dir_.reset();
        client_ = nullptr;
        rogue_ = nullptr;
    }
    void SetUp() override {
        if (const std::string why = NetTestBed::unavailableReason(); !why.empty()) GTEST_SKIP() << why;
        if (!missing_.empty()) GTEST_SKIP() << missing_;
        ASSERT_TRUE(setupError_.empty()) << setupError_;
        w = std::make_unique<WindowHarness>();
    }

    // What nmblookup -A prints for the Samba host, asked from the client namespace.
    static QString nmblookup() {
        const CommandResult r = client_->run("nmblookup -s " + clientConf_ + " -A " + kSamba);
        return QString::fromStdString(r.output);
    }

    std::unique_ptr<WindowHarness> w;
    static inline std::unique_ptr<NetTestBed> bed_;
    static inline std::unique_ptr<QTemporaryDir> dir_;
    static inline NetNamespace* client_ = nullptr;
    static inline NetNamespace* rogue_ = nullptr;
    static inline std::string clientConf_;
    static inline std::string setupError_;
    static inline std::string missing_;
    static inline ThreadNamespaceVisit visit_;
};

// Sends one datagram from address:port of the namespace to the client.
void sendFrom(const NetNamespace& ns, const char* address, quint16 port, const char* to, quint16 toPort,
              const QByteArray& bytes) {
    ns.within([&] {
        const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (s < 0) throw std::runtime_error("socket");
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(port);
        ::inet_pton(AF_INET, address, &local.sin_addr);
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(toPort);
        ::inet_pton(AF_INET, to, &remote.sin_addr);
        const bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                        ::sendto(s, bytes.constData(), size_t(bytes.size()), 0, reinterpret_cast<sockaddr*>(&remote),
                                 sizeof remote) == bytes.size();
        ::close(s);
        if (!ok) throw std::runtime_error("send from " + std::string(address));
    });
}

TEST_F(NetBiosIntegrationTest, TheDialogShowsWhatNmblookupPrintsAndIgnoresAnotherHost) {
    QStringList shown;
    QString nmblookupAfter;
    std::string failure;
    w->onModal = [&](QDialog& dialog) {
        auto& form = static_cast<NetBiosForm&>(dialog);
        // The tables shown; the line saying the dialog waits for a reply is not one.
        QObject::connect(form.form().NetBiosText, &QPlainTextEdit::textChanged, [&] {
            const QString text = form.form().NetBiosText->toPlainText();
            if (!text.startsWith(QStringLiteral("Waiting For A Reply From "))) shown << text;
        });
        form.form().NetBiosHost->setText(QString::fromLatin1(kSamba));
        QCoro::waitFor(form.QueryHostButton_Click());
        // nmbd can be slow to answer while it is busy with its own registrations.
        if (!QTest::qWaitFor([&] { return shown.size() >= 1; }, 30000)) {
            failure = "no reply from nmbd";
            return int(QDialog::Rejected);
        }
        // A second host answers unasked, from the name service port and with the identifier,
        // and from a high port of its own; the Samba host is asked again behind it.
        const QByteArray rogue = NodeStatusReply({{"ROGUE", 0x00, 0x0400}});
        const quint16 port = form.NBWinsock().localPort();
        const NetNamespace& rogueNs = *rogue_;
        sendFrom(rogueNs, kRogue, 137, kClientOnRogueLink, port, rogue);
        sendFrom(rogueNs, kRogue, 40137, kClientOnRogueLink, port, rogue);
        QCoro::waitFor(form.QueryHostButton_Click());
        if (!QTest::qWaitFor([&] { return shown.size() >= 2; }, 30000)) failure = "no second reply from nmbd";
        QTest::qWait(200);
        nmblookupAfter = nmblookup();
        form.form().OKButton->click();
        return dialog.result();
    };
    w->selectTool(9);
    w->clickAndSettle(w->find<QPushButton>(QStringLiteral("NetBiosButton")));
    ASSERT_TRUE(failure.empty()) << failure;
    ASSERT_EQ(w->modalTitles, QStringList{QStringLiteral("DOD Uvazeza Vuvor - NetBIOS Query")});
    ASSERT_EQ(shown.size(), 2) << shown.join(QStringLiteral("\n---\n")).toStdString();
    for (const QString& text : shown) EXPECT_FALSE(text.contains(QStringLiteral("ROGUE"))) << text.toStdString();
    EXPECT_EQ(shown[1], shown[0]);

    const Table fromDialog = parseDialog(shown[1]);
    const Table fromNmblookup = parseNmblookup(nmblookupAfter);
    ASSERT_FALSE(fromNmblookup.entries.isEmpty()) << nmblookupAfter.toStdString();
    EXPECT_EQ(fromDialog.entries, fromNmblookup.entries) << shown[1].toStdString() << nmblookupAfter.toStdString();
    EXPECT_EQ(fromDialog.mac, fromNmblookup.mac);
    EXPECT_FALSE(fromDialog.mac.isEmpty());
    EXPECT_TRUE(fromDialog.entries.contains(Entry{QStringLiteral("UVVNBTEST"), QStringLiteral("00"), false, true}));
    EXPECT_TRUE(fromDialog.entries.contains(Entry{QStringLiteral("UVVTESTGROUP"), QStringLiteral("00"), true, true}));
}

TEST_F(NetBiosIntegrationTest, AHostWithoutANameServiceGivesTheSocketErrorOnce) {
    std::string failure;
    w->onModal = [&](QDialog& dialog) {
        auto& form = static_cast<NetBiosForm&>(dialog);
        // The local host, filled in when the dialog opens, has no name service in this namespace.
        form.form().QueryHostButton->click();
        if (!QTest::qWaitFor([&] { return !w->prompts.messages.isEmpty(); }, 10000)) failure = "no refusal";
        QTest::qWait(300);
        form.form().OKButton->click();
        return dialog.result();
    };
    w->selectTool(9);
    w->prompts.messages.clear();
    w->clickAndSettle(w->find<QPushButton>(QStringLiteral("NetBiosButton")));
    ASSERT_TRUE(failure.empty()) << failure;
    const QList<ShownMessage> told = {
        {QStringLiteral("Winsock ERROR: (10061) - Connection refused."), MessageIcon::None, QStringLiteral("viRIREZAD")}};
    EXPECT_EQ(w->prompts.messages, told);
}

}  // namespace
}  // namespace uvv::test
