// The DNS page of the real main window against a real nsd on loopback: every record layout in
// the table and the details dialog, the reverse lookup of a typed address, the server's error
// codes, a server that never answers, and replies that are cut short or cannot be decoded.
#include "WindowHarness.h"

#include "shell/core/AppInfo.h"
#include "dns/core/DnsAddressTool.h"
#include "dns/core/DnsResolver.h"
#include "dns/core/RecordTexts.h"
#include "dns/ui/DnsPage.h"
#include "support/NsdServer.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QUdpSocket>

#include "support/TableRows.h"

#include <gtest/gtest.h>

#include <memory>

namespace uvv {
namespace {

using test::NsdServer;
using test::WindowHarness;

constexpr const char* kServer = "127.53.4.1";
// Loopback addresses where nothing listens, and where the test's own broken server answers.
constexpr const char* kClosed = "127.53.4.99";
constexpr const char* kBroken = "127.53.4.2";

const char* kZone = R"($ORIGIN example.test.
$TTL 3600
@        IN SOA  ns1.example.test. hostmaster.example.test. 2024010101 7200 0 1209600 300
@        IN NS   ns1.example.test.
@        IN NS   ns2.example.test.
@        IN MX   10 mail1.example.test.
@        IN MX   20 mail2.example.test.
ns1      IN A    127.53.4.1
ns2      IN A    198.18.4.2
mail1    IN A    198.18.4.25
mail2    IN A    198.18.4.26
www      86400 IN A 198.18.4.10
www      86400 IN A 198.18.4.11
alias    IN CNAME www.example.test.
host     IN HINFO "PC-Intel" "Linux"
txt      IN TXT  "hello <b>world</b>"
rp       IN RP   admin.example.test. info.example.test.
loc      IN LOC  42 21 43.528 N 71 05 06.128 W -24m 30m
v6       IN AAAA 2001:db8::1
empty    IN TXT  ""
xn--bcher-kva IN A 198.18.4.77
_sip._udp IN SRV 0 5 5060 www.example.test.
)";

const char* kReverseZone = R"($ORIGIN 4.18.198.in-addr.arpa.
$TTL 3600
@   IN SOA ns1.example.test. hostmaster.example.test. 1 3600 600 86400 60
@   IN NS  ns1.example.test.
10  IN PTR www.example.test.
)";

class DnsPageIntegrationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        NsdServer::Options options;
        options.address = QString::fromLatin1(kServer);
        nsd_.start({{QStringLiteral("example.test"), QString::fromLatin1(kZone)},
                    {QStringLiteral("4.18.198.in-addr.arpa"),
                     QString::fromLatin1(kReverseZone)}},
                   options);
    }
    static void TearDownTestSuite() {
        nsd_.stop();
    }

    void SetUp() override {
        if (const QString reason = NsdServer::unavailableReason(); !reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        ASSERT_TRUE(nsd_.startError().isEmpty()) << nsd_.startError().toStdString();
        // A resolver that reads no machine configuration: the server box starts empty.
        window = std::make_unique<WindowHarness>(QString(), [] {
            return std::make_unique<DnsResolver>(QStringLiteral("/nonexistent/resolv.conf"));
        });
        window->resolver.forward.insert(QStringLiteral("ns.example.test"), Ipv4Bytes{127, 53, 4, 1});
        window->prompts.messages.clear();
        window->onModal = [this](QDialog& dialog) {
            auto text = [&](const char* box) {
                if (auto* line = dialog.findChild<QLineEdit*>(box)) return line->text();
                if (auto* edit = dialog.findChild<QPlainTextEdit*>(box)) return edit->toPlainText();
                return QStringLiteral("<missing>");
            };
            details << QStringList{text("txtName"), text("txtType"), text("txtClass"), text("txtTTL"),
                                   text("txtData")};
            return int(QDialog::Accepted);
        };
        table = window->find<QTreeWidget>(QStringLiteral("DNSLV"));
        page = window->window().findChild<DnsPage*>();
        ASSERT_TRUE(table && page);
    }

    void query(const QString& host, int type, const QString& server = QString::fromLatin1(kServer)) {
        window->prompts.messages.clear();
        auto* types = window->find<QComboBox>(QStringLiteral("DNSQueryType"));
        types->setCurrentIndex(types->findData(type));
        window->find<QComboBox>(QStringLiteral("DNSServer"))->setEditText(server);
        window->find<QComboBox>(QStringLiteral("HostNameBox"))->setEditText(host);
        QTest::mouseClick(window->find<QPushButton>(QStringLiteral("DNSQuery")), Qt::LeftButton);
        window->settle();
    }
    QStringList messages() const { return window->prompts.texts(); }
    // The record a row's key points at in the page's current response.
    const DnsRecord* recordOf(int row) {
        const QString key = table->topLevelItem(row)->data(0, Qt::UserRole).toString();
        const auto& r = *page->currentResponse();
        const DnsRecordList* lists[] = {&r.Answers, &r.Authority, &r.Additional};
        return lists[key.left(1).toInt() - 1]->Item(key.mid(2).toInt());
    }
    QStringList rowTexts(int row) { return test::rowTexts(table, row); }
    void doubleClick(int row) {
        QTreeWidgetItem* item = table->topLevelItem(row);
        table->scrollToItem(item);
        const QPoint at = table->visualItemRect(item).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    }

    static inline test::SuiteNsd nsd_;
    std::unique_ptr<WindowHarness> window;
    QTreeWidget* table = nullptr;
    DnsPage* page = nullptr;
    QList<QStringList> details;
};

TEST_F(DnsPageIntegrationTest, StartsWithoutServersAndSaysSo) {
    // The window was loaded with no stored servers and a resolver that knows none.
    auto* box = window->find<QComboBox>(QStringLiteral("DNSServer"));
    EXPECT_EQ(box->count(), 0);
    WindowHarness second(QString(), [] {
        return std::make_unique<DnsResolver>(QStringLiteral("/nonexistent/resolv.conf"));
    });
    ASSERT_FALSE(second.prompts.messages.empty());
    EXPECT_EQ(second.prompts.messages.front().text,
              QStringLiteral("No DNS Servers could Be Found! Please Supply One."));
}

TEST_F(DnsPageIntegrationTest, MxQueryListsEverySectionInOrderAndEachRowOpensItsRecord) {
    query(QStringLiteral("example.test"), 15, QStringLiteral("ns.example.test"));
    ASSERT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    const auto& response = *page->currentResponse();
    ASSERT_EQ(response.Answers.Count(), 2);
    ASSERT_EQ(response.Authority.Count(), 2);
    ASSERT_GE(response.Additional.Count(), 2);
    const int rows = response.Answers.Count() + response.Authority.Count() + response.Additional.Count();
    ASSERT_EQ(table->topLevelItemCount(), rows);

    QString previousKey;
    for (int row = 0; row < rows; ++row) {
        const QString key = table->topLevelItem(row)->data(0, Qt::UserRole).toString();
        EXPECT_LT(previousKey, key) << "rows in section and message order";
        previousKey = key;
        const DnsRecord* record = recordOf(row);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(rowTexts(row),
                  (QStringList{record->Name, TypeMnemonic(record->Type), RecordDataText(*record)}));
        EXPECT_FALSE(table->topLevelItem(row)->icon(0).isNull());
    }
    EXPECT_TRUE(rowTexts(0)[2].startsWith(QLatin1String("preference: ")));
    EXPECT_EQ(rowTexts(2)[1], QStringLiteral("NS"));
    EXPECT_EQ(window->window().statusText(), QStringLiteral("DNS Utility"));

    // Every row, double-clicked, copies itself and shows exactly its own record.
    for (int row = 0; row < rows; ++row) {
        details.clear();
        doubleClick(row);
        ASSERT_EQ(details.size(), 1) << row;
        const DnsRecord* record = recordOf(row);
        QString data = RecordDataText(*record);
        data.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(details[0], (QStringList{record->Name,
                                           TypeMnemonic(record->Type) + " - " + TypeDescription(record->Type),
                                           "IN - Internet",
                                           QString::number(record->TTL) + "s (" + TtlText(record->TTL) + ")",
                                           data}));
        EXPECT_EQ(QApplication::clipboard()->text(), rowTexts(row).join(QStringLiteral(" : ")));
        EXPECT_EQ(window->window().statusText(),
                  QStringLiteral("Data In Row %1 Copied To Clipboard").arg(row + 1));
    }
    auto* hosts = window->find<QComboBox>(QStringLiteral("HostNameBox"));
    EXPECT_GE(hosts->findText(QStringLiteral("example.test")), 0);
}

TEST_F(DnsPageIntegrationTest, EveryRecordLayoutGetsItsDataText) {
    struct Case {
        const char* name;
        int type;
        const char* typeColumn;
        QString data;
    };
    const Case cases[] = {
        {"www.example.test", 1, "A", "198.18.4.10"},
        {"alias.example.test", 5, "CNAME", "www.example.test"},
        {"example.test", 6, "SOA",
         "server: ns1.example.test\r\nemail: hostmaster.example.test\r\nserial: 2024010101\r\n"
         "refresh: 7200 (2h)\r\nretry: 0 ()\r\nexpire: 1209600 (14d)\r\nmin ttl: 300 (5m)"},
        {"host.example.test", 13, "HINFO", "cpu: PC-Intel\r\nos: Linux\r\n"},
        {"txt.example.test", 16, "TXT", "hello <b>world</b>"},
        {"rp.example.test", 17, "RP", "email: admin.example.test\r\ntxt domain: info.example.test"},
        {"loc.example.test", 29, "LOC", QString()},
        {"v6.example.test", 28, "AAAA", QString()},
        {"_sip._udp.example.test", 33, "SRV", QString()},
        {"empty.example.test", 16, "TXT", QString()},
        // A name in letters beyond ASCII is asked in its xn-- form.
        {"b\xc3\xbc" "cher.example.test", 1, "A", "198.18.4.77"},
    };
    for (const Case& c : cases) {
        query(QString::fromUtf8(c.name), c.type);
        ASSERT_TRUE(messages().isEmpty()) << c.name << ": " << messages().join('|').toStdString();
        ASSERT_GE(table->topLevelItemCount(), 1) << c.name;
        const QStringList row = rowTexts(0);
        EXPECT_EQ(row[1], QString::fromLatin1(c.typeColumn)) << c.name;
        if (!c.data.isEmpty()) {
            EXPECT_EQ(row[2], c.data) << c.name;
        } else {
            EXPECT_EQ(row[2], RecordDataText(*recordOf(0))) << c.name;
        }
    }
}

TEST_F(DnsPageIntegrationTest, LocRecordAndEmptyDataShowTheirTexts) {
    query(QStringLiteral("loc.example.test"), 29);
    ASSERT_GE(table->topLevelItemCount(), 1);
    const QString loc = rowTexts(0)[2];
    EXPECT_TRUE(loc.contains(QStringLiteral("latitude: 42\u00ba 21' 43")) &&
                loc.contains(QStringLiteral("\" N")))
        << loc.toStdString();
    EXPECT_TRUE(loc.contains(QStringLiteral("altitude: -24m"))) << loc.toStdString();
    query(QStringLiteral("empty.example.test"), 16);
    ASSERT_GE(table->topLevelItemCount(), 1);
    EXPECT_EQ(rowTexts(0)[1], QStringLiteral("TXT"));
}

TEST_F(DnsPageIntegrationTest, TypedAddressIsAskedInReverseAndRememberedAsTyped) {
    query(QStringLiteral("198.18.4.10"), 12);
    ASSERT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    ASSERT_GE(table->topLevelItemCount(), 1);
    EXPECT_EQ(rowTexts(0), (QStringList{"10.4.18.198.in-addr.arpa", "PTR", "www.example.test"}));
    auto* hosts = window->find<QComboBox>(QStringLiteral("HostNameBox"));
    EXPECT_GE(hosts->findText(QStringLiteral("198.18.4.10")), 0);
    EXPECT_LT(hosts->findText(QStringLiteral("10.4.18.198.in-addr.arpa")), 0);
}

TEST_F(DnsPageIntegrationTest, FailuresEndInTheirMessageWithAnEmptyTable) {
    struct Case {
        QString host;
        int type;
        QString server;
        QString message;
    };
    const QString label64(64, QLatin1Char('a'));
    const QString long300 = QStringList(30, QStringLiteral("abcdefghi")).join('.');
    const Case cases[] = {
        {"missing.example.test", 1, kServer,
         "DNS Server Returned An Error: Queried domain does not exist"},
        {"with space.example.test", 1, kServer,
         "DNS Server Returned An Error: Queried domain does not exist"},
        {"outside.invalid", 1, kServer, "DNS Server Returned An Error: Query refused"},
        {label64 + ".example.test", 1, kServer,
         "Query Failed: '" + label64 +
             ".example.test' is not a valid domain name (a label holds 1 to 63 characters, a "
             "whole name at most 255)"},
        {long300, 1, kServer,
         "Query Failed: '" + long300 +
             "' is not a valid domain name (a label holds 1 to 63 characters, a whole name at "
             "most 255)"},
        {"example.test", 1, "", "Could Not Get An Address For Server ''"},
        {"example.test", 1, "nowhere.example.test",
         "Could Not Get An Address For Server 'nowhere.example.test'"},
        {"", 1, kServer, "Please Specify A Domain or Hostname To Query For"},
        {"www.example.test", 1, kClosed, "Query Failed: Connection refused"},
    };
    for (const Case& c : cases) {
        // A full table first, so that a failure visibly empties it.
        query(QStringLiteral("example.test"), 15);
        ASSERT_GT(table->topLevelItemCount(), 0);
        query(c.host, c.type, c.server);
        EXPECT_EQ(messages(), QStringList{c.message}) << c.host.toStdString();
        EXPECT_EQ(window->prompts.messages.back().icon, MessageIcon::Critical);
        EXPECT_EQ(window->prompts.messages.back().caption, kAppTitle);
        EXPECT_EQ(table->topLevelItemCount(), 0) << c.host.toStdString();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(window->window().state().Idle);
    }
}

// Answers every query on kBroken:53 with a reply made by `reply` from the query bytes.
class BrokenServer {
public:
    explicit BrokenServer(std::function<QByteArray(const QByteArray&)> reply) : reply_(std::move(reply)) {
        bound = socket_.bind(QHostAddress(QString::fromLatin1(kBroken)), 53);
        QObject::connect(&socket_, &QUdpSocket::readyRead, [this] {
            while (socket_.hasPendingDatagrams()) {
                QHostAddress from;
                quint16 port = 0;
                QByteArray query(int(socket_.pendingDatagramSize()), '\0');
                socket_.readDatagram(query.data(), query.size(), &from, &port);
                ++queries;
                socket_.writeDatagram(reply_(query), from, port);
            }
        });
    }
    bool bound = false;
    int queries = 0;

private:
    QUdpSocket socket_;
    std::function<QByteArray(const QByteArray&)> reply_;
};

TEST_F(DnsPageIntegrationTest, TruncatedOrUndecodableRepliesEndInAMessage) {
    struct Case {
        const char* what;
        std::function<QByteArray(const QByteArray&)> reply;
        QString message;
    };
    const Case cases[] = {
        // Header of a reply with the truncation bit and nothing behind it; no TCP listener.
        {"truncated",
         [](const QByteArray& q) {
             QByteArray r = q.left(12);
             r[2] = char(0x83);
             r[3] = char(0x80);
             return r + q.mid(12);
         },
         "Query Failed: Connection refused"},
        // A reply that claims an answer record but ends inside it.
        {"malformed",
         [](const QByteArray& q) {
             QByteArray r = q;
             r[2] = char(0x81);
             r[3] = char(0x80);
             r[7] = 1;
             return r + QByteArray("\xc0\x0c\x00\x01\x00", 5);
         },
         "Query Failed: " + QueryErrorText(11003)},
    };
    for (const Case& c : cases) {
        BrokenServer broken(c.reply);
        ASSERT_TRUE(broken.bound);
        query(QStringLiteral("www.example.test"), 1, QString::fromLatin1(kBroken));
        EXPECT_GE(broken.queries, 1) << c.what;
        EXPECT_EQ(messages(), QStringList{c.message}) << c.what;
        EXPECT_EQ(table->topLevelItemCount(), 0) << c.what;
    }
}

}  // namespace
}  // namespace uvv
