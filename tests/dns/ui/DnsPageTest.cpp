#include "CannedResolver.h"
#include "support/FakeShell.h"

#include "shell/core/AppInfo.h"
#include "dns/core/DnsAddressTool.h"
#include "dns/core/RecordTexts.h"
#include "dns/ui/DnsDetails.h"
#include "dns/ui/DnsPage.h"
#include "shell/core/SettingsStore.h"
#include "shell/core/VisibleText.h"

#include <QApplication>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "support/TableRows.h"

#include <gtest/gtest.h>

#include <future>

namespace uvv {
namespace {

using test::CannedResolver;
using test::FakeShell;
using test::TableNameResolver;

DnsRecord record(const QString& name, int type, int cls = 1) {
    DnsRecord r;
    r.Name = name;
    r.Type = static_cast<std::uint16_t>(type);
    r.Class = static_cast<std::uint16_t>(cls);
    r.TTL = 3600;
    return r;
}

DnsRecord aRecord(const QString& name, DnsAddress address) {
    DnsRecord r = record(name, 1);
    r.addr = address;
    r.Data = QByteArray::fromHex("0a000001");
    return r;
}

DnsRecord mxRecord(const QString& name, int preference, const QString& exchange) {
    DnsRecord r = record(name, 15);
    r.Preference = static_cast<std::uint16_t>(preference);
    r.Exchange = exchange;
    r.TTL = 86400;
    return r;
}

DnsRecord nsRecord(const QString& name, const QString& server) {
    DnsRecord r = record(name, 2);
    r.server = server;
    return r;
}

// A response with two answers, one authority and three additional records.
std::shared_ptr<DnsResponse> threeSections() {
    auto response = std::make_shared<DnsResponse>();
    response->Answers.append(mxRecord("example.test", 10, "mx1.example.test"));
    response->Answers.append(mxRecord("example.test", 20, "mx2.example.test"));
    response->Authority.append(nsRecord("example.test", "ns1.example.test"));
    response->Additional.append(aRecord("mx1.example.test", DnsAddressTool::TextToAddress("198.18.0.1")));
    response->Additional.append(aRecord("mx2.example.test", DnsAddressTool::TextToAddress("198.18.0.2")));
    DnsRecord txt = record("ns1.example.test", 16, 3);  // CH class: shown as hex
    txt.String = "ignored";
    txt.Data = QByteArray("\x05hello", 6);
    response->Additional.append(txt);
    return response;
}

class DnsPageTest : public ::testing::Test {
protected:
    DnsPageTest() {
        names.forward.insert(QStringLiteral("ns.example.test"), Ipv4Bytes{127, 0, 0, 53});
        frame.resize(450, 318);
        hostBox.setEditable(true);
        page = std::make_unique<DnsPage>(shell, &frame, &hostBox, resolver, tool);
        server()->setEditText(QStringLiteral("127.0.0.53"));
    }

    template <class W>
    W* child(const char* name) {
        W* w = frame.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QTreeWidget* table() { return child<QTreeWidget>("DNSLV"); }
    QComboBox* server() { return child<QComboBox>("DNSServer"); }
    QComboBox* queryType() { return child<QComboBox>("DNSQueryType"); }
    void selectType(int code) {
        const int at = queryType()->findData(code);
        ASSERT_GE(at, 0);
        queryType()->setCurrentIndex(at);
    }
    void query(const QString& host) {
        hostBox.setEditText(host);
        QTest::mouseClick(child<QPushButton>("DNSQuery"), Qt::LeftButton);
        shell.settle();
    }
    QStringList row(int i) { return test::rowTexts(table(), i); }
    QStringList hostEntries() {
        QStringList out;
        for (int i = 0; i < hostBox.count(); ++i) out << hostBox.itemText(i);
        return out;
    }

    FakeShell shell;
    CannedResolver resolver;
    TableNameResolver names;
    DnsAddressTool tool{&names};
    QGroupBox frame;
    QComboBox hostBox;
    std::unique_ptr<DnsPage> page;
};

TEST_F(DnsPageTest, FormCarriesTheNamesCaptionsTipsAndLayoutCodes) {
    EXPECT_EQ(child<QPushButton>("DNSQuery")->text(), QStringLiteral("&Query"));
    EXPECT_EQ(child<QPushButton>("DNSQuery")->toolTip(), QStringLiteral("Start The Query Operation"));
    EXPECT_EQ(child<QPushButton>("DNSClear")->text(), QStringLiteral("&Clear"));
    EXPECT_EQ(child<QPushButton>("DNSClear")->toolTip(), QStringLiteral("Clear The Query Results"));
    EXPECT_EQ(server()->toolTip(), QStringLiteral("Specify The DNS Server To Use"));
    EXPECT_TRUE(server()->isEditable());
    EXPECT_EQ(table()->toolTip(),
              QStringLiteral("DNS Results, Double-Click To Copy Row Data To Windows Clipboard and For Details"));
    EXPECT_EQ(table()->headerItem()->text(0), QStringLiteral("Name"));
    EXPECT_EQ(table()->headerItem()->text(1), QStringLiteral("Type"));
    EXPECT_EQ(table()->headerItem()->text(2), QStringLiteral("Data"));
    EXPECT_FALSE(table()->rootIsDecorated());
    EXPECT_EQ(table()->property("Tag").toString(), QStringLiteral("R"));
    EXPECT_EQ(child<QPushButton>("DNSQuery")->property("Tag").toString(), QStringLiteral("StartButton"));
    EXPECT_EQ(child<QPushButton>("DNSClear")->property("Tag").toString(), QStringLiteral("StopButton"));
    QStringList labels;
    for (QLabel* label : frame.findChildren<QLabel*>()) labels << label->text();
    for (const char* caption : {"Domain Name / Hostname", "DNS Query Type", "DNS Server To Use",
                                "DNS Record Information (Double-Click For Details)"})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(caption))) << caption;
    // The shared host box sits over (8..264, 18..64): no page control may overlap it but the
    // page's own host label.
    const QRect hostArea(8, 18, 257, 47);
    for (QWidget* w : frame.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->objectName() == QLatin1String("DNSHostNameLabel")) continue;
        EXPECT_FALSE(w->geometry().intersects(hostArea)) << w->objectName().toStdString();
    }
}

TEST_F(DnsPageTest, QueryTypeListHoldsEveryKnownTypeInCodeOrderWithTheFirstSelected) {
    QComboBox* types = queryType();
    // The original 39 types in code order, then today's 19 (DNAME to CAA) in code order.
    ASSERT_EQ(types->count(), 39 + 19);
    EXPECT_EQ(types->currentIndex(), 0);
    EXPECT_EQ(types->itemText(0), QStringLiteral("A - Address"));
    EXPECT_EQ(types->itemData(0).toInt(), 1);
    EXPECT_EQ(types->itemText(38), QStringLiteral("ANY - Any type"));
    EXPECT_EQ(types->itemData(38).toInt(), 255);
    EXPECT_EQ(types->itemText(39), QStringLiteral("DNAME - Delegation name"));
    EXPECT_EQ(types->itemText(57), QStringLiteral("CAA - Certification authority authorisation"));
    EXPECT_EQ(types->itemData(57).toInt(), 257);
    for (int i = 1; i < types->count(); ++i) {
        if (i == 39) continue;
        EXPECT_LT(types->itemData(i - 1).toInt(), types->itemData(i).toInt());
    }
}

TEST_F(DnsPageTest, ListsAnswersAuthorityAndAdditionalInOrderWithKeysAndIcons) {
    resolver.response = threeSections();
    selectType(15);
    server()->setEditText(QStringLiteral("ns.example.test"));
    query(QStringLiteral("example.test"));

    ASSERT_EQ(resolver.asked().size(), 1);
    const auto q = resolver.asked().first();
    EXPECT_EQ(q.name, QStringLiteral("example.test"));
    EXPECT_EQ(q.type, 15);
    EXPECT_EQ(q.cls, 1);
    EXPECT_EQ(q.server, DnsAddressTool::TextToAddress(QStringLiteral("127.0.0.53")));
    EXPECT_EQ(q.port, 53);
    EXPECT_EQ(q.timeout, 5000);
    EXPECT_TRUE(shell.prompts.messages.isEmpty()) << shell.prompts.texts().join('|').toStdString();

    ASSERT_EQ(table()->topLevelItemCount(), 6);
    const QStringList keys = {"1 1", "1 2", "2 1", "3 1", "3 2", "3 3"};
    const int sections[] = {1, 1, 2, 3, 3, 3};
    const DnsResponse& r = *resolver.response;
    const DnsRecord* records[] = {r.Answers.Item(1),    r.Answers.Item(2),    r.Authority.Item(1),
                                  r.Additional.Item(1), r.Additional.Item(2), r.Additional.Item(3)};
    for (int i = 0; i < 6; ++i) {
        QTreeWidgetItem* item = table()->topLevelItem(i);
        EXPECT_EQ(item->data(0, Qt::UserRole).toString(), keys[i]);
        EXPECT_EQ(row(i), (QStringList{records[i]->Name, TypeMnemonic(records[i]->Type),
                                       RecordDataText(*records[i])}));
        EXPECT_EQ(item->icon(0).cacheKey() != 0, true);
        // Rows of one section share their section's picture; other sections differ.
        EXPECT_EQ(item->icon(0).pixmap(16).toImage(),
                  table()->topLevelItem(sections[i] == 1 ? 0 : sections[i] == 2 ? 2 : 3)->icon(0).pixmap(16).toImage());
    }
    EXPECT_NE(table()->topLevelItem(0)->icon(0).pixmap(16).toImage(),
              table()->topLevelItem(2)->icon(0).pixmap(16).toImage());
    EXPECT_NE(table()->topLevelItem(2)->icon(0).pixmap(16).toImage(),
              table()->topLevelItem(3)->icon(0).pixmap(16).toImage());
    EXPECT_EQ(row(1)[2], QStringLiteral("preference: 20\r\nexchange: mx2.example.test"));
    EXPECT_EQ(hostEntries(), QStringList{QStringLiteral("example.test")});
    // One tick per row at least, and the operation ended.
    EXPECT_GE(shell.ticks, 6 + 3);
    EXPECT_EQ(shell.endActivities, 1);
    EXPECT_TRUE(shell.state().Idle);
}

TEST_F(DnsPageTest, AnAddressIsQueriedByItsReverseNameAndRememberedAsTyped) {
    selectType(12);
    query(QStringLiteral("10.1.2.3"));
    ASSERT_EQ(resolver.asked().size(), 1);
    EXPECT_EQ(resolver.asked().first().name,
              DnsAddressTool::AddressToQueryName(DnsAddressTool::TextToAddress("10.1.2.3")));
    EXPECT_EQ(resolver.asked().first().name, QStringLiteral("3.2.1.10.in-addr.arpa"));
    EXPECT_EQ(resolver.asked().first().type, 12);
    EXPECT_EQ(hostEntries(), QStringList{QStringLiteral("10.1.2.3")});
}

TEST_F(DnsPageTest, FailuresShowTheirMessageAndLeaveTheTableEmpty) {
    struct Case {
        std::int32_t error;
        int rcode;
        QString message;
    };
    const Case cases[] = {
        {10060, 0, QStringLiteral("Query Failed: Timed out")},
        {10061, 0, QStringLiteral("Query Failed: Connection refused")},
        {11003, 0, QStringLiteral("Query Failed: ") + QueryErrorText(11003)},
        {12345, 0, QStringLiteral("Query Failed: Unknown error: 12345")},
        {0, 3, QStringLiteral("DNS Server Returned An Error: Queried domain does not exist")},
        {0, 5, QStringLiteral("DNS Server Returned An Error: Query refused")},
        {0, 9, QStringLiteral("DNS Server Returned An Error: Unknown Rcode: 9")},
    };
    for (const Case& c : cases) {
        // A full table from an earlier query must not survive a failed one.
        resolver.error = 0;
        resolver.response = threeSections();
        query(QStringLiteral("example.test"));
        ASSERT_EQ(table()->topLevelItemCount(), 6);

        auto response = threeSections();
        response->Rcode = c.rcode;
        resolver.response = response;
        resolver.error = c.error;
        shell.prompts.messages.clear();
        const int ends = shell.endActivities;
        query(QStringLiteral("other.example.test"));
        ASSERT_EQ(shell.prompts.messages.size(), 1);
        EXPECT_EQ(shell.prompts.messages[0].text, c.message);
        EXPECT_EQ(shell.prompts.messages[0].icon, MessageIcon::Critical);
        EXPECT_EQ(shell.prompts.messages[0].caption, kAppTitle);
        EXPECT_EQ(table()->topLevelItemCount(), 0) << c.message.toStdString();
        EXPECT_EQ(shell.endActivities, ends + 1);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // Only a successful query joins the host list.
        EXPECT_FALSE(hostEntries().contains(QStringLiteral("other.example.test")));
    }
}

TEST_F(DnsPageTest, EmptyHostOrUnknownServerStopsBeforeAnyQuery) {
    struct Case {
        QString host, server, message;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("127.0.0.53"),
         QStringLiteral("Please Specify A Domain or Hostname To Query For")},
        {QStringLiteral("   "), QStringLiteral("127.0.0.53"),
         QStringLiteral("Please Specify A Domain or Hostname To Query For")},
        {QStringLiteral("example.test"), QStringLiteral("missing.example.test"),
         QStringLiteral("Could Not Get An Address For Server 'missing.example.test'")},
        {QStringLiteral("example.test"), QString(), QStringLiteral("Could Not Get An Address For Server ''")},
    };
    frame.show();
    QApplication::setActiveWindow(&frame);
    for (const Case& c : cases) {
        resolver.response = threeSections();
        shell.prompts.messages.clear();
        server()->setEditText(c.server);
        query(c.host);
        EXPECT_EQ(shell.prompts.texts(), QStringList{c.message});
        EXPECT_EQ(table()->topLevelItemCount(), 0);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        if (c.message.startsWith(QLatin1String("Could"))) {
            EXPECT_EQ(frame.focusWidget(), server()) << c.server.toStdString();
        }
    }
    EXPECT_TRUE(resolver.asked().isEmpty());
    EXPECT_TRUE(hostEntries().isEmpty());
}

TEST_F(DnsPageTest, AnEmptyResponseAddsNothingAndShowsNoMessage) {
    query(QStringLiteral("empty.example.test"));
    EXPECT_EQ(resolver.asked().size(), 1);
    EXPECT_EQ(table()->topLevelItemCount(), 0);
    EXPECT_TRUE(shell.prompts.messages.isEmpty());
    EXPECT_EQ(shell.endActivities, 1);
}

TEST_F(DnsPageTest, DoubleClickCopiesTheRowAndShowsExactlyThatRecord) {
    resolver.response = threeSections();
    query(QStringLiteral("example.test"));
    ASSERT_EQ(table()->topLevelItemCount(), 6);

    struct Seen {
        QString name, type, cls, ttl, data;
    };
    QList<Seen> seen;
    shell.onModal = [&](QDialog& dialog) {
        auto text = [&](const char* box) {
            if (auto* line = dialog.findChild<QLineEdit*>(box)) return line->text();
            if (auto* edit = dialog.findChild<QPlainTextEdit*>(box)) return edit->toPlainText();
            return QStringLiteral("<missing>");
        };
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("DNS Record details"));
        seen.append({text("txtName"), text("txtType"), text("txtClass"), text("txtTTL"), text("txtData")});
        return int(QDialog::Accepted);
    };

    struct Case {
        int row;
        Seen expected;
        QString clipboard;
    };
    const Case cases[] = {
        {1,
         {"example.test", "MX - Mail exchange", "IN - Internet", "86400s (1d)",
          "preference: 20\nexchange: mx2.example.test"},
         "example.test : MX : preference: 20\r\nexchange: mx2.example.test"},
        {3,
         {"mx1.example.test", "A - Address", "IN - Internet", "3600s (1h)", "198.18.0.1"},
         "mx1.example.test : A : 198.18.0.1"},
        {5,
         {"ns1.example.test", "TXT - Text strings", "CH - CHAOS", "3600s (1h)",
          RecordDataText(*resolver.response->Additional.Item(3)).replace("\r\n", "\n")},
         QString()},
    };
    for (const Case& c : cases) {
        QTreeWidgetItem* item = table()->topLevelItem(c.row);
        const QRect rect = table()->visualItemRect(item);
        table()->scrollToItem(item);
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, table()->visualItemRect(item).center());
        QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, table()->visualItemRect(item).center());
        (void)rect;
        ASSERT_FALSE(seen.isEmpty());
        const Seen got = seen.takeLast();
        EXPECT_TRUE(seen.isEmpty()) << "one dialog per double-click";
        EXPECT_EQ(got.name, c.expected.name);
        EXPECT_EQ(got.type, c.expected.type);
        EXPECT_EQ(got.cls, c.expected.cls);
        EXPECT_EQ(got.ttl, c.expected.ttl);
        EXPECT_EQ(got.data, c.expected.data);
        EXPECT_EQ(shell.statusTexts.last(),
                  QStringLiteral("Data In Row %1 Copied To Clipboard").arg(c.row + 1));
        if (!c.clipboard.isEmpty()) {
            EXPECT_EQ(QApplication::clipboard()->text(), c.clipboard);
        }
    }
}

TEST_F(DnsPageTest, ClearEmptiesTheTableAndADoubleClickThenOpensNothing) {
    resolver.response = threeSections();
    query(QStringLiteral("example.test"));
    ASSERT_EQ(table()->topLevelItemCount(), 6);
    const int ends = shell.endActivities;
    QTest::mouseClick(child<QPushButton>("DNSClear"), Qt::LeftButton);
    EXPECT_EQ(table()->topLevelItemCount(), 0);
    EXPECT_EQ(shell.endActivities, ends + 1);
    EXPECT_NE(page->currentResponse(), nullptr);
    QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    page->DNSLV_DblClick();
    EXPECT_EQ(shell.dialogsShown, 0);
}

TEST_F(DnsPageTest, ClearDuringTheListingStopsItWithTheTableEmpty) {
    resolver.response = threeSections();
    shell.onTick = [&](int) {
        if (table()->topLevelItemCount() == 2) child<QPushButton>("DNSClear")->click();
    };
    query(QStringLiteral("example.test"));
    EXPECT_EQ(table()->topLevelItemCount(), 0);
}

TEST_F(DnsPageTest, ClearDuringTheQueryLeavesTheTableEmpty) {
    resolver.response = threeSections();
    resolver.holdUntilReleased = true;
    // Clear is pressed while the server has not answered yet.
    resolver.whileQuerying = [&] {
        QTimer::singleShot(0, [&] {
            child<QPushButton>("DNSClear")->click();
            resolver.release();
        });
    };
    query(QStringLiteral("example.test"));
    EXPECT_EQ(resolver.asked().size(), 1);
    EXPECT_EQ(table()->topLevelItemCount(), 0);
    EXPECT_FALSE(shell.busy());
}

TEST_F(DnsPageTest, APressWhileAQueryWaitsIsIgnored) {
    QPushButton* button = child<QPushButton>("DNSQuery");
    // While the query waits for its answer the window answers: a second press comes, then the
    // answer.
    resolver.holdUntilReleased = true;
    resolver.whileQuerying = [&] {
        QTimer::singleShot(0, button, [&] {
            button->click();
            resolver.release();
        });
    };
    resolver.response = threeSections();
    query(QStringLiteral("example.test"));
    EXPECT_EQ(resolver.asked().size(), 1);
    EXPECT_EQ(table()->topLevelItemCount(), 6);
}

TEST_F(DnsPageTest, QueryTypeIsPickedOrTypedAndRememberedAcrossStarts) {
    // A type from the list, a mnemonic, or TYPE and a number goes out as its code; any other text
    // stops with a message before any query.
    struct Case {
        const char* typed;
        int code;  // -1: refused
    } cases[] = {{"AAAA - IPv6 address", 28}, {"svcb", 64}, {"TYPE65", 65}, {"type1234", 1234},
                 {"TYPE65536", -1}, {"BOGUS", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const qsizetype before = resolver.asked().size();
        const qsizetype messages = shell.prompts.messages.size();
        queryType()->setEditText(QString::fromLatin1(c.typed));
        query(QStringLiteral("example.test"));
        if (c.code < 0) {
            EXPECT_EQ(resolver.asked().size(), before);
            ASSERT_EQ(shell.prompts.messages.size(), messages + 1);
            EXPECT_TRUE(shell.prompts.messages.last().text.startsWith(QStringLiteral("Unknown Query Type '")));
        } else {
            ASSERT_EQ(resolver.asked().size(), before + 1);
            EXPECT_EQ(resolver.asked().last().type, c.code);
        }
    }

    // The type in use is saved and comes back at the next start, listed or typed.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& typed : {QStringLiteral("MX - Mail exchange"), QStringLiteral("TYPE1234")}) {
        SettingsStore store(dir.filePath(QStringLiteral("settings.ini")));
        queryType()->setEditText(typed);
        page->saveSettings(store);
        FakeShell otherShell;
        QGroupBox otherFrame;
        QComboBox otherHost;
        DnsPage next(otherShell, &otherFrame, &otherHost, resolver, tool);
        next.loadSettings(store);
        EXPECT_EQ(next.form().DNSQueryType->currentText(), typed);
    }
}

TEST_F(DnsPageTest, AQueryShowsTheAnswerFactsAndEndsTheCopiedRowNotice) {
    auto response = threeSections();
    response->Facts.server = QStringLiteral("127.0.0.53#53");
    response->Facts.qr = true;
    response->Facts.size = 97;
    resolver.response = response;
    query(QStringLiteral("example.test"));
    auto* info = child<QLabel>("DNSInfo");
    EXPECT_EQ(info->text(), AnswerFactsText(response->Facts));
    EXPECT_TRUE(info->text().contains(QStringLiteral("127.0.0.53#53")));
    // The report carries the same line.
    EXPECT_TRUE(page->report().parameters.contains(QStringLiteral("Answer: ") + info->text()));

    table()->setCurrentItem(table()->topLevelItem(0));
    emit table()->itemDoubleClicked(table()->topLevelItem(0), 0);
    shell.settle();
    ASSERT_TRUE(shell.lastStatus().contains(QStringLiteral("Copied To Clipboard")));
    // The next query, failed or not, leaves no word of the earlier copy nor of its answer.
    resolver.error = 10060;
    query(QStringLiteral("example.test"));
    EXPECT_FALSE(shell.lastStatus().contains(QStringLiteral("Copied To Clipboard")));
    EXPECT_TRUE(info->text().isEmpty());
}

TEST_F(DnsPageTest, ControlCharactersOfARecordShowVisiblyButAreCopiedAsReceived) {
    const QString raw = QStringLiteral("evil\x1b[31m\u202e.example.test");
    auto response = std::make_shared<DnsResponse>();
    DnsRecord txt = record(raw, 16);
    txt.String = QStringLiteral("say\x07\u202ehi");
    txt.Data = QByteArray("\x06say\x07hi", 7);
    response->Answers.append(txt);
    resolver.response = response;
    query(QStringLiteral("example.test"));
    ASSERT_EQ(table()->topLevelItemCount(), 1);
    QTreeWidgetItem* item = table()->topLevelItem(0);
    EXPECT_EQ(item->text(0), raw);
    auto* delegate = qobject_cast<QStyledItemDelegate*>(table()->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const QString shown = delegate->displayText(item->text(0), QLocale());
    EXPECT_EQ(shown, ShowControls(raw));
    EXPECT_NE(shown, raw);

    DnsDetails dialog(txt);
    EXPECT_EQ(dialog.findChild<QLineEdit*>("txtName")->text(), ShowControls(raw));
    const QString data = dialog.findChild<QPlainTextEdit*>("txtData")->toPlainText();
    EXPECT_FALSE(data.contains(QChar(0x07)));
    EXPECT_FALSE(data.contains(QChar(0x202E)));
}

TEST(DnsDetails, BoxesAreReadOnlyAndOkCloses) {
    DnsRecord r;
    r.Name = QStringLiteral("host.example.test");
    r.Type = 13;
    r.Class = 1;
    r.TTL = 90061;
    r.Cpu = QStringLiteral("<b>cpu</b>");
    r.Os = QStringLiteral("os");
    DnsDetails dialog(r);
    auto* name = dialog.findChild<QLineEdit*>("txtName");
    auto* ttl = dialog.findChild<QLineEdit*>("txtTTL");
    auto* data = dialog.findChild<QPlainTextEdit*>("txtData");
    ASSERT_TRUE(name && ttl && data);
    EXPECT_EQ(ttl->text(), QStringLiteral("90061s (1d 1h 1m 1s)"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>("txtType")->text(), QStringLiteral("HINFO - Host info"));
    EXPECT_EQ(data->toPlainText(), QStringLiteral("cpu: <b>cpu</b>\nos: os\n"));
    QTest::keyClicks(name, QStringLiteral("xyz"));
    QTest::keyClick(name, Qt::Key_Backspace);
    QTest::keyClicks(data, QStringLiteral("xyz"));
    EXPECT_EQ(name->text(), r.Name);
    EXPECT_EQ(data->toPlainText(), QStringLiteral("cpu: <b>cpu</b>\nos: os\n"));
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_TRUE(data->textInteractionFlags() & Qt::TextSelectableByMouse);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace uvv
