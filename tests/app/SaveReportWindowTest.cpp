// Saving through the real window: each page's report as the page shows it, and Save ignored while
// a tool runs.
#include "WindowHarness.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace uvv::test {
namespace {

class SaveReportWindowTest : public ::testing::Test {
protected:
    template <class T>
    T* find(const char* name) {
        T* widget = w.find<T>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void addRow(const char* table, const QStringList& cells) {
        new QTreeWidgetItem(find<QTreeWidget>(table), cells);
    }
    // Saves the page in front and gives the file without its version line, which carries the
    // time of the save.
    QString save() {
        const QString path = dir.filePath(QStringLiteral("report.txt"));
        QFile::remove(path);
        w.fileDialogs.choices.push_back(path);
        w.clickAndSettle(find<QToolButton>("SaveToFile"));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<no file>");
        QString text = QString::fromUtf8(file.readAll());
        static const QRegularExpression version(
            QStringLiteral("^DOD Uvazeza Vuvor V4\\.0\\t\\([^ )]+ [^)]+\\)\\r\\n\\r\\n"));
        const QRegularExpressionMatch m = version.match(text);
        EXPECT_TRUE(m.hasMatch()) << text.left(60).toStdString();
        return text.mid(m.capturedLength());
    }

    WindowHarness w;
    QTemporaryDir dir;
};

const QString kEnd =
    QStringLiteral("\r\n\r\n##################### END OF REPORT #####################\r\n");

TEST_F(SaveReportWindowTest, EveryPageReportsWhatItShows) {
    struct Case {
        int page;
        std::function<void()> fill;
        QString expected;
    };
    const Case cases[] = {
        {1,
         [&] {
             find<QComboBox>("HostNameBox")->setEditText(QStringLiteral(" example.test "));
             find<QComboBox>("DNSServer")->setEditText(QStringLiteral("10.0.0.53"));
             addRow("DNSLV", {QStringLiteral("example.test"), QStringLiteral("A"),
                              QStringLiteral("10.1.2.3")});
         },
         QStringLiteral("Output From the DNS Utility...\r\n\r\n"
                        "Hostname Queried For: example.test\r\nDNS Server Used: 10.0.0.53\r\n\r\n"
                        "Name\tType\tData\t\r\nexample.test\tA\t10.1.2.3\t\r\n")},
        {2,
         [&] {
             find<QLineEdit>("StartIP")->setText(QStringLiteral("10.0.0.1"));
             find<QLineEdit>("EndIP")->setText(QStringLiteral("20"));
             addRow("IPSCANLV", {QStringLiteral("10.0.0.1"), QStringLiteral("gw.test")});
         },
         QStringLiteral("Output From the IP Scanner Utility...\r\n\r\n"
                        "Starting IP Address: 10.0.0.1\r\nEnding IP Address: 10.0.0.20\r\n\r\n"
                        "IP Address\tHostname\t\r\n10.0.0.1\tgw.test\t\r\n")},
        {3,
         [&] {
             find<QComboBox>("HostNameBox")->setEditText(QStringLiteral("gw.test"));
             addRow("TRLV", {QStringLiteral("01"), QStringLiteral("10.0.0.1"), QStringLiteral("3"),
                             QStringLiteral("Hostname Not Resolved")});
         },
         QStringLiteral("Output From the Traceroute Utility...\r\n\r\nTraceRoute To: gw.test\r\n\r\n"
                        "Step\tIP Address\tMS\tHostname\t\r\n"
                        "01\t10.0.0.1\t3\tHostname Not Resolved\t\r\n")},
        {4,
         [&] {
             find<QComboBox>("HostNameBox")->setEditText(QStringLiteral("gw.test"));
             find<QLineEdit>("PingTimes")->setText(QStringLiteral("2"));
             find<QLineEdit>("PingText")->setText(QStringLiteral("hello"));
             addRow("PINGLV", {QStringLiteral("10.0.0.1"), QStringLiteral("5"), QStringLiteral("1"),
                               QStringLiteral("64"), QStringLiteral("Success")});
         },
         QStringLiteral("Output From the Ping Utility...\r\n\r\nPing Host: gw.test\r\n"
                        "Number Of Ping Times: 2\r\nPacket Time to Live (TTL): %1\r\n"
                        "Ping Text Sent: hello\r\nEcho Time-Out (ms): 500\r\n\r\n"
                        "IP Address\tBytes\tMS\tTTL\tStatus\t\r\n10.0.0.1\t5\t1\t64\tSuccess\t\r\n")},
        {5,
         [&] {
             find<QComboBox>("WhoisServer")->setEditText(QStringLiteral("whois.test"));
             find<QLineEdit>("WhoisDomain")->setText(QStringLiteral("example.test"));
             find<QPlainTextEdit>("txtWhois")->setPlainText(QStringLiteral("Domain: x\nStatus: ok\n"));
         },
         QStringLiteral("Output From the Whois Utility...\r\n\r\nWhois Server: whois.test\r\n"
                        "Whois Domain: example.test\r\n\r\nDomain: x\r\nStatus: ok\r\n")},
        {6,
         [&] {
             find<QLineEdit>("FingerQuery")->setText(QStringLiteral("ann@host.test"));
             find<QPlainTextEdit>("FingerText")->setPlainText(QStringLiteral("Login: ann"));
         },
         QStringLiteral("Output From the Finger Utility...\r\n\r\nFinger Query: ann@host.test\r\n\r\n"
                        "Login: ann")},
        {7,
         [&] {
             find<QLineEdit>("ScanBeginPort")->setText(QStringLiteral("20"));
             find<QLineEdit>("ScanEndPort")->setText(QStringLiteral("25"));
             find<QRadioButton>("ScanRemotePorts")->setChecked(true);
             find<QLineEdit>("PortScanIP")->setText(QStringLiteral("10.0.0.9"));
             addRow("PORTSCANLV", {QStringLiteral("22"), QStringLiteral("Open"),
                                   QStringLiteral("SSH-2.0-test")});
         },
         QStringLiteral("Output From the Port Scanner Utility...\r\n\r\nBeginning Port: 20\r\n"
                        "Ending Port: 25\r\nScan Type: Remote\r\nScan Host Address: 10.0.0.9\r\n\r\n"
                        "Port\tStatus\tResponse\tService\t\r\n22\tOpen\tSSH-2.0-test\t\t\r\n")},
        {8,
         [&] {
             find<QComboBox>("QODServer")->setEditText(QStringLiteral("qod.test"));
             find<QPlainTextEdit>("QODText")->setPlainText(QStringLiteral("A quote."));
             find<QComboBox>("TimeServer")->setEditText(QStringLiteral("time.test"));
             find<QLineEdit>("TimeText")->setText(QStringLiteral("13/12/2026 14:05:09"));
         },
         QStringLiteral("Output From the Quote of the Day (QOD) & Time Utilities...\r\n\r\n"
                        "QoD Server Queried: qod.test\r\n\r\nQuote: \r\nA quote.\r\n\r\n\r\n"
                        "Time Server Queried: time.test\r\n\r\n"
                        "Time Returned (UTC): 13/12/2026 14:05:09\r\n\r\n")},
        {9,
         [&] {
             find<QTreeWidget>("LILV")->clear();
             addRow("LILV", {QStringLiteral("Host Name"), QStringLiteral("ws1")});
         },
         QStringLiteral("Output From the Localhost Information Utility...\r\n\r\n"
                        "%1\t%2\t\r\nHost Name\tws1\t\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        w.selectTool(c.page);
        c.fill();
        QString expected = c.expected;
        if (c.page == 4) expected = expected.arg(find<QComboBox>("PacketTTL")->currentText());
        if (c.page == 9) {
            const QTreeWidgetItem* header = find<QTreeWidget>("LILV")->headerItem();
            expected = expected.arg(header->text(0), header->text(1));
        }
        EXPECT_EQ(save(), expected + kEnd);
        EXPECT_EQ(w.window().statusText(), QStringLiteral("Information Saved To File."));
    }
    EXPECT_EQ(w.prompts.messages.size(), 9);
}

TEST_F(SaveReportWindowTest, LocalScanReportHasNoHostLine) {
    w.selectTool(7);
    find<QLineEdit>("ScanBeginPort")->setText(QStringLiteral("1"));
    find<QLineEdit>("ScanEndPort")->setText(QStringLiteral("2"));
    find<QRadioButton>("ScanLocalPorts")->setChecked(true);
    EXPECT_TRUE(save().startsWith(QStringLiteral(
        "Output From the Port Scanner Utility...\r\n\r\nBeginning Port: 1\r\nEnding Port: 2\r\n"
        "Scan Type: Local\r\n\r\nPort\t")));
}

TEST_F(SaveReportWindowTest, CancelAndBusyRunsSaveNothing) {
    w.selectTool(3);
    w.fileDialogs.choices.push_back(QString());
    w.clickAndSettle(find<QToolButton>("SaveToFile"));
    EXPECT_EQ(w.window().statusText(), QStringLiteral("Information NOT Saved To File."));

    // While a tool runs Save shows no dialog.
    w.window().BeginActivity();
    find<QToolButton>("SaveToFile")->click();
    QCoro::waitFor(w.window().EndActivity());
    EXPECT_EQ(w.fileDialogs.requests.size(), 1);
}

}  // namespace
}  // namespace uvv::test
