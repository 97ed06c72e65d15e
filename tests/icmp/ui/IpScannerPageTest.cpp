#include "icmp/ui/IcmpPageFakes.h"
#include "support/FakeShell.h"
#include "support/TableRows.h"

#include "shell/core/AppInfo.h"
#include "icmp/ui/IpScannerPage.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace uvv::test {
namespace {

class IpScannerPageTest : public ::testing::Test {
protected:
    IpScannerPageTest() {
        shell.platform().resolver = &resolver;
        hostBox.setEditable(true);
        frame.resize(450, 318);
        page = std::make_unique<IpScannerPage>(shell, &frame, &hostBox);
    }
    const Ui::IpScannerPage& ui() const { return page->form(); }
    // StartIP first: its change rewrites EndIP.
    void setRange(const QString& start, const QString& end) {
        ui().StartIP->setText(start);
        ui().EndIP->setText(end);
    }
    QStringList addresses() const {
        QStringList out;
        for (int i = 0; i < ui().IPSCANLV->topLevelItemCount(); ++i)
            out << ui().IPSCANLV->topLevelItem(i)->text(0);
        return out;
    }
    void showAndActivate() {
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }

    FakeShell shell;
    TableNameResolver resolver;
    QGroupBox frame;
    QComboBox hostBox;
    std::unique_ptr<IpScannerPage> page;
};

TEST_F(IpScannerPageTest, ChecksInputsInOrderAndFocusesTheFieldToCorrect) {
    showAndActivate();
    const struct {
        const char* start;
        const char* end;
        const char* status;
        bool focusEnd;
    } cases[] = {
        {"  ", "5", "The Starting IP Address Field cannot be blank!", false},
        {"10.0.0.5", " ", "The Ending IP Address Field cannot be blank!", true},
        {"10.0.0.256", "5", "Invalid IP Address - Retry", false},
        {"10.0.0", "5", "Invalid IP Address - Retry", false},
        {"10.0.0.5.1", "5", "Invalid IP Address - Retry", false},
        {"10.0.0.5", "300", "Invalid IP Address Segment Found (0 To 255 Valid)", true},
        {"10.0.0.5", "-1", "Invalid IP Address Segment Found (0 To 255 Valid)", true},
        // A bad start is named before a blank end.
        {"10.0.0.256", " ", "Invalid IP Address - Retry", false},
        {"10.0.0.5", "3", "Nothing To Scan: The Ending Address Is Before The Starting Address", true},
        {"10.0.0.3", "abc", "Nothing To Scan: The Ending Address Is Before The Starting Address", true},
        {"2001:db8::g", "5", "Invalid IPv6 Address - Retry", false},
        {"2001:db8:::5", "", "Invalid IPv6 Address - Retry", false},
        {"fe80::1%", "5", "Invalid IPv6 Address - Retry", false},
        {"2001:db8::5", "10000", "Invalid IPv6 Address Group Found (0 To ffff Valid)", true},
        {"2001:db8::5", "-1", "Invalid IPv6 Address Group Found (0 To ffff Valid)", true},
        {"2001:db8::5", "0x9", "Invalid IPv6 Address Group Found (0 To ffff Valid)", true},
        {"2001:db8::5", "4", "Nothing To Scan: The Ending Address Is Before The Starting Address", true},
    };
    for (const auto& c : cases) {
        new QTreeWidgetItem(ui().IPSCANLV, QStringList{QStringLiteral("old")});
        shell.state().StopRequested = true;
        setRange(QString::fromLatin1(c.start), QString::fromLatin1(c.end));
        // Start from the other field, so the check has to move the focus.
        (c.focusEnd ? ui().StartIP : ui().EndIP)->setFocus();
        QCoro::waitFor(page->IPScanStart_Click());
        QCoreApplication::processEvents();
        EXPECT_EQ(shell.lastStatus(), QString::fromLatin1(c.status)) << c.start << " " << c.end;
        EXPECT_TRUE((c.focusEnd ? ui().EndIP : ui().StartIP)->hasFocus()) << c.start;
        EXPECT_EQ(ui().IPSCANLV->topLevelItemCount(), 0);
        EXPECT_FALSE(shell.state().StopRequested);
        EXPECT_TRUE(ui().IPScanStart->isEnabled());
    }
    EXPECT_TRUE(resolver.reverseLookups().isEmpty());
    EXPECT_EQ(shell.endActivities, 0);
}

TEST_F(IpScannerPageTest, ScansFromTheStartPartToTheRoundedEndPart) {
    const struct {
        const char* start;
        const char* end;
        QStringList rows;
    } cases[] = {
        {"10.0.0.5", "5", {"10.0.0.5"}},
        {"10.0.0.0", "abc", {"10.0.0.0"}},
        {"10.0.0.1", "2.5", {"10.0.0.1", "10.0.0.2"}},
        {"10.0.0.1", "3.5", {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}},
        {"198.18.7.254", "255", {"198.18.7.254", "198.18.7.255"}},
        // IPv6: the last group, each row canonical.
        {"2001:DB8:3::fffe", "FFFF", {"2001:db8:3::fffe", "2001:db8:3::ffff"}},
        {" [2001:db8:0:0:1:0:0:9] ", "b", {"2001:db8::1:0:0:9", "2001:db8::1:0:0:a", "2001:db8::1:0:0:b"}},
        {"fd00::", "1", {"fd00::", "fd00::1"}},
        {"fe80::7%eth0", "8", {"fe80::7%eth0", "fe80::8%eth0"}},
        {"::ffff:198.18.7.1", "702", {"::ffff:198.18.7.1", "::ffff:198.18.7.2"}},
    };
    for (const auto& c : cases) {
        setRange(QString::fromLatin1(c.start), QString::fromLatin1(c.end));
        QCoro::waitFor(page->IPScanStart_Click());
        EXPECT_EQ(addresses(), c.rows) << c.start << " " << c.end;
        EXPECT_EQ(shell.lastStatus(), QStringLiteral("Finished Scanning"));
    }
}

TEST_F(IpScannerPageTest, AWholeRunOf256Addresses) {
    setRange(QStringLiteral("10.0.0.0"), QStringLiteral("255"));
    QCoro::waitFor(page->IPScanStart_Click());
    const QStringList rows = addresses();
    ASSERT_EQ(rows.size(), 256);
    EXPECT_EQ(rows.first(), QStringLiteral("10.0.0.0"));
    EXPECT_EQ(rows.last(), QStringLiteral("10.0.0.255"));
    EXPECT_EQ(resolver.reverseLookups().size(), 256);
}

TEST_F(IpScannerPageTest, RowsCarryTheNameOrNotFound) {
    resolver.reverse.insert(QStringLiteral("198.18.3.1"), QStringLiteral("one.test"));
    resolver.reverse.insert(QStringLiteral("198.18.3.2"), QString());
    resolver.reverse.insert(QStringLiteral("198.18.3.3"), QStringLiteral("   "));
    setRange(QStringLiteral("198.18.3.1"), QStringLiteral("4"));
    bool busyPointer = false;
    bool startDisabled = false;
    shell.onTick = [&](int) {
        busyPointer = QGuiApplication::overrideCursor() != nullptr;
        startDisabled = !ui().IPScanStart->isEnabled() && ui().IPScanStop->isEnabled();
    };
    QCoro::waitFor(page->IPScanStart_Click());
    ASSERT_EQ(ui().IPSCANLV->topLevelItemCount(), 4);
    QStringList names;
    for (int i = 0; i < 4; ++i) names << ui().IPSCANLV->topLevelItem(i)->text(1);
    EXPECT_EQ(names, QStringList({"one.test", "Not Found", "Not Found", "Not Found"}));
    EXPECT_TRUE(shell.statusTexts.contains(QStringLiteral("Scanning IP Address: 198.18.3.4")));
    EXPECT_TRUE(busyPointer);
    EXPECT_TRUE(startDisabled);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(ui().IPScanStart->isEnabled());
    EXPECT_FALSE(ui().IPScanStop->isEnabled());
    EXPECT_EQ(shell.endActivities, 1);
    EXPECT_TRUE(shell.prompts.messages.isEmpty());

    // A double-click copies the row once the scan is over.
    ui().IPSCANLV->topLevelItem(0)->setSelected(true);
    emit ui().IPSCANLV->itemDoubleClicked(ui().IPSCANLV->topLevelItem(0), 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("198.18.3.1 : one.test"));
}

TEST_F(IpScannerPageTest, AnIpv6SweepNamesItsAddressesByTheirPointerRecords) {
    resolver.addName(QHostAddress(QStringLiteral("fd00:20::1")), QStringLiteral("one.six.test"));
    resolver.addName(QHostAddress(QStringLiteral("fd00:20::a")), QStringLiteral("ten.six.test"));
    setRange(QStringLiteral("fd00:20::0"), QStringLiteral("a"));
    EXPECT_EQ(ui().FirstThree->text(), QStringLiteral("fd00:20:0:0:0:0:0:"));
    QCoro::waitFor(page->IPScanStart_Click());
    ASSERT_EQ(ui().IPSCANLV->topLevelItemCount(), 11);
    EXPECT_EQ(test::rowTexts(ui().IPSCANLV, 0), QStringList({"fd00:20::", "Not Found"}));
    EXPECT_EQ(test::rowTexts(ui().IPSCANLV, 1), QStringList({"fd00:20::1", "one.six.test"}));
    EXPECT_EQ(test::rowTexts(ui().IPSCANLV, 10), QStringList({"fd00:20::a", "ten.six.test"}));
    EXPECT_EQ(resolver.reverseLookups().size(), 11);
    EXPECT_TRUE(shell.statusTexts.contains(QStringLiteral("Scanning IP Address: fd00:20::a")));
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Finished Scanning"));
    // The report names the range as the fields show it.
    const PageReport report = page->report();
    EXPECT_EQ(report.parameters, QStringList({"Starting IP Address: fd00:20::0",
                                               "Ending IP Address: fd00:20:0:0:0:0:0:a"}));
}

TEST_F(IpScannerPageTest, StopDuringALookupEndsItAtOnceAndCancels) {
    resolver.reverse.insert(QStringLiteral("198.18.3.2"), QStringLiteral("two.test"));
    resolver.whileReverse = [this](const QString& address) {
        if (address != QStringLiteral("198.18.3.2")) return;
        // Pressed while the lookup runs on its thread; the lookup goes on unseen.
        QMetaObject::invokeMethod(ui().IPScanStop, [this] { ui().IPScanStop->click(); },
                                  Qt::BlockingQueuedConnection);
    };
    setRange(QStringLiteral("198.18.3.1"), QStringLiteral("9"));
    QCoro::waitFor(page->IPScanStart_Click());
    EXPECT_EQ(addresses(), QStringList({"198.18.3.1", "198.18.3.2"}));
    // The address whose look-up was cut short claims no name.
    EXPECT_EQ(ui().IPSCANLV->topLevelItem(1)->text(1), QString());
    ASSERT_GE(shell.statusTexts.size(), 2);
    EXPECT_EQ(shell.statusTexts[shell.statusTexts.size() - 2], QStringLiteral("Cancelling Scan..."));
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Finished Scanning"));
}

TEST_F(IpScannerPageTest, StartIPFillsFirstThreeAndEndIP) {
    const struct {
        const char* start;
        const char* firstThree;
        const char* end;
    } cases[] = {
        {"192.168.1.10", "192.168.1.", "10"},
        {"10.0", "10.0", ""},
        {" 10 . 0 . 0 . 7 .9", "10.0.0.", "7"},
        {"", "", ""},
        {"2001:db8:3::1", "2001:db8:3:0:0:0:0:", "1"},
        {"[2001:DB8:3::ABCD]", "2001:db8:3:0:0:0:0:", "abcd"},
        {"fe80::1:2%eth0", "fe80:0:0:0:0:0:1:", "2"},
        {"::", "0:0:0:0:0:0:0:", "0"},
        {"2001:db8", "2001:db8", ""},
        {"2001:db8::1::2", "2001:db8::1::2", ""},
    };
    for (const auto& c : cases) {
        ui().EndIP->setText(QStringLiteral("old"));
        ui().StartIP->setText(QString::fromLatin1(c.start));
        EXPECT_EQ(ui().FirstThree->text(), QString::fromLatin1(c.firstThree)) << c.start;
        EXPECT_EQ(ui().EndIP->text(), QString::fromLatin1(c.end)) << c.start;
    }
}

TEST_F(IpScannerPageTest, LeavingEndIPOutOfRangeReportsTheWholeAddress) {
    showAndActivate();
    const struct {
        const char* start;
        const char* end;
        const char* status;  // empty: nothing reported
    } cases[] = {
        {"10.0.0.1", "300", "Invalid IP Address Segment (0 to 255): 10.0.0.300"},
        {"10.0", "300", "Invalid IP Address Segment (0 to 255): 10.0.300"},
        {"10.0.0.1", "-2", "Invalid IP Address Segment (0 to 255): 10.0.0.-2"},
        {"10.0.0.1", "255", ""},
        {"10.0.0.1", "abc", ""},
    };
    for (const auto& c : cases) {
        shell.statusTexts.clear();
        setRange(QString::fromLatin1(c.start), QString::fromLatin1(c.end));
        ui().EndIP->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(ui().EndIP, Qt::Key_Tab);
        QCoreApplication::processEvents();
        if (*c.status) {
            EXPECT_EQ(shell.statusTexts, QStringList({QString::fromLatin1(c.status)})) << c.end;
            EXPECT_TRUE(ui().EndIP->hasFocus()) << c.end;
        } else {
            EXPECT_TRUE(shell.statusTexts.isEmpty()) << c.end;
            EXPECT_FALSE(ui().EndIP->hasFocus()) << c.end;
        }
    }
}

TEST_F(IpScannerPageTest, LeavingAnInvalidStartIPKeepsTheFocusThereAndSaysWhy) {
    showAndActivate();
    const struct {
        const char* start;
        const char* end;
        const char* status;
    } cases[] = {
        // Both fields invalid: the focus settles in StartIP instead of passing back and forth.
        {"10.0.0.300", "900", "Invalid IP Address - Retry"},
        {"10.0.0", "", "Invalid IP Address - Retry"},
        {"", "", "The Starting IP Address Field cannot be blank!"},
        {"fd00::1::2", "", "Invalid IPv6 Address - Retry"},
    };
    for (const auto& c : cases) {
        shell.statusTexts.clear();
        setRange(QString::fromLatin1(c.start), QString::fromLatin1(c.end));
        ui().StartIP->setFocus();
        QCoreApplication::processEvents();
        ui().EndIP->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        EXPECT_TRUE(ui().StartIP->hasFocus()) << c.start;
        EXPECT_EQ(shell.statusTexts, QStringList({QString::fromLatin1(c.status)})) << c.start;
    }

    shell.statusTexts.clear();
    setRange(QStringLiteral("10.0.0.3"), QStringLiteral("9"));
    ui().StartIP->setFocus();
    QCoreApplication::processEvents();
    ui().EndIP->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui().EndIP->hasFocus());
    EXPECT_TRUE(shell.statusTexts.isEmpty());
}

TEST_F(IpScannerPageTest, ClickingStartWithABadStartAddressNamesItAndKeepsTheFocusThere) {
    // An unfinished start empties the end field; the click on Start takes the focus from the
    // start field, whose own check then holds it there: the status line must name that field.
    showAndActivate();
    ui().StartIP->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(ui().StartIP, QStringLiteral("10.0.0"));
    EXPECT_EQ(ui().EndIP->text(), QString());
    QTest::mouseClick(ui().IPScanStart, Qt::LeftButton);
    ASSERT_TRUE(shell.settle());
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Invalid IP Address - Retry"));
    EXPECT_TRUE(ui().StartIP->hasFocus());
    EXPECT_EQ(shell.begins, 0);
}

TEST_F(IpScannerPageTest, LeavingEndIPWithABadIpv6GroupReportsTheWholeAddress) {
    showAndActivate();
    const struct {
        const char* end;
        const char* status;  // empty: nothing reported
    } cases[] = {
        {"10000", "Invalid IPv6 Address Group (0 to ffff): fd00:0:0:0:0:0:0:10000"},
        {"xyz", "Invalid IPv6 Address Group (0 to ffff): fd00:0:0:0:0:0:0:xyz"},
        {"ffff", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        shell.statusTexts.clear();
        setRange(QStringLiteral("fd00::1"), QString::fromLatin1(c.end));
        ui().EndIP->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(ui().EndIP, Qt::Key_Tab);
        QCoreApplication::processEvents();
        if (*c.status) {
            EXPECT_EQ(shell.statusTexts, QStringList({QString::fromLatin1(c.status)})) << c.end;
            EXPECT_TRUE(ui().EndIP->hasFocus()) << c.end;
        } else {
            EXPECT_TRUE(shell.statusTexts.isEmpty()) << c.end;
            EXPECT_FALSE(ui().EndIP->hasFocus()) << c.end;
        }
    }
}

TEST_F(IpScannerPageTest, LoadIPTakesTheHostBoxAddress) {
    resolver.forward.insert(QStringLiteral("box.test"), Ipv4Bytes{198, 18, 0, 7});
    hostBox.setEditText(QStringLiteral("  box.test "));
    QCoro::waitFor(page->LoadIP_Click());
    EXPECT_EQ(ui().StartIP->text(), QStringLiteral("198.18.0.7"));
    EXPECT_EQ(ui().FirstThree->text(), QStringLiteral("198.18.0."));
    EXPECT_EQ(ui().EndIP->text(), QStringLiteral("7"));

    hostBox.setEditText(QStringLiteral("nowhere.test"));
    QCoro::waitFor(page->LoadIP_Click());
    EXPECT_EQ(ui().StartIP->text(), QString());
    EXPECT_EQ(ui().FirstThree->text(), QString());
    EXPECT_EQ(ui().EndIP->text(), QString());
    EXPECT_TRUE(shell.prompts.messages.isEmpty());

    hostBox.setEditText(QStringLiteral("   "));
    QCoro::waitFor(page->LoadIP_Click());
    ASSERT_EQ(shell.prompts.messages.size(), 1);
    EXPECT_EQ(shell.prompts.messages[0].text,
              QStringLiteral("There Is No Hostname To Load From The Hostname Box.  Please Type In "
                             "An IP Address To Begin With"));
    EXPECT_EQ(shell.prompts.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(shell.prompts.messages[0].caption, kAppTitle);
}

}  // namespace
}  // namespace uvv::test
