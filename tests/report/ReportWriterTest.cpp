// The report text of a page, and the save command: cancel, success, and writes that fail without
// harming an earlier file.
#include "report/core/ReportWriter.h"

#include "report/core/OpenSave.h"
#include "shell/core/LocaleTexts.h"
#include "support/FakeShell.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace uvv::test {
namespace {

const QDateTime kNow(QDate(2026, 12, 13), QTime(14, 5, 9));

class ReportWriterTest : public ::testing::Test {
protected:
    ReportWriterTest() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        shell.platform().fileDialogs = &dialogs;
    }
    ~ReportWriterTest() override { QLocale::setDefault(QLocale::c()); }

    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    FakeShell shell;
    RecordingFileDialogs dialogs;
    clsOpenSave openSave{&dialogs};
    QTemporaryDir dir;
};

TEST_F(ReportWriterTest, OneHopTracerouteReportByteForByte) {
    const PageReport report{QStringLiteral("tracert.txt"),
                            QStringLiteral("Output From the Traceroute Utility..."),
                            {QStringLiteral("TraceRoute To: gw.example")},
                            QStringLiteral("Step\tIP Address\tMS\tHostname\t\r\n"
                                           "01\t10.0.0.1\t3\tHostname Not Resolved\t\r\n")};
    EXPECT_EQ(ReportFileText(BuildReportText(&report, kNow)),
              QStringLiteral("DOD Uvazeza Vuvor V4.0\t(13/12/2026 14:05:09)\r\n"
                             "\r\n"
                             "Output From the Traceroute Utility...\r\n"
                             "\r\n"
                             "TraceRoute To: gw.example\r\n"
                             "\r\n"
                             "Step\tIP Address\tMS\tHostname\t\r\n"
                             "01\t10.0.0.1\t3\tHostname Not Resolved\t\r\n"
                             "\r\n"
                             "\r\n"
                             "##################### END OF REPORT #####################\r\n"));
}

TEST_F(ReportWriterTest, PagesWithoutParametersAndUnknownToolsHaveNoExtraLines) {
    const PageReport local{QStringLiteral("localinfo.txt"),
                           QStringLiteral("Output From the Localhost Information Utility..."),
                           {},
                           QStringLiteral("Item\tValue\t\r\n")};
    EXPECT_EQ(BuildReportText(&local, kNow),
              QStringLiteral("DOD Uvazeza Vuvor V4.0\t(13/12/2026 14:05:09)\r\n\r\n"
                             "Output From the Localhost Information Utility...\r\n\r\n"
                             "Item\tValue\t\r\n"));
    EXPECT_EQ(BuildReportText(nullptr, kNow),
              QStringLiteral("DOD Uvazeza Vuvor V4.0\t(13/12/2026 14:05:09)\r\n\r\n"));
}

TEST_F(ReportWriterTest, TimeKeepsItsSecondsInLocalesWhoseShortFormDropsThem) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_TRUE(TimeWithSecondsText(QTime(14, 5, 9), us).contains(QStringLiteral("2:05:09")));
    EXPECT_EQ(TimeWithSecondsText(QTime(14, 5, 9), QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("14:05:09"));
}

TEST_F(ReportWriterTest, DialogOffersTextFirstThenCsvAndJsonInAWritableFolder) {
    QCoro::waitFor(SaveToFile_Click(shell, openSave, {}, kNow));
    ASSERT_EQ(dialogs.requests.size(), 1);
    const FileDialogRequest& r = dialogs.requests.first();
    EXPECT_EQ(r.title, QStringLiteral("Save File As..."));
    EXPECT_TRUE(r.fileName.isEmpty());
    EXPECT_EQ(r.filters, (QStringList{QStringLiteral("Text Files (*.txt)"),
                                      QStringLiteral("CSV Files (*.csv)"),
                                      QStringLiteral("JSON Files (*.json)")}));
    EXPECT_EQ(r.filterIndex, 0);
    EXPECT_EQ(r.defaultSuffix, QStringLiteral("txt"));
    EXPECT_TRUE(r.confirmOverwrite);
    EXPECT_TRUE(r.initialDir.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(r.initialDir).isWritable()) << r.initialDir.toStdString();
}

TEST_F(ReportWriterTest, CancelWritesNothingAndSaysSo) {
    dialogs.choices.push_back(QString());
    QCoro::waitFor(SaveToFile_Click(shell, openSave, {}, kNow));
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Information NOT Saved To File."));
    EXPECT_TRUE(shell.prompts.messages.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(ReportWriterTest, SavedFileIsUtf8AndTheMessageNamesItAsSaved) {
    const QString path = dir.filePath(QStringLiteral("Trace Ärger.txt"));
    dialogs.choices.push_back(path);
    const PageReport report{QStringLiteral("whois.txt"),
                            QStringLiteral("Output From the Whois Utility..."),
                            {QStringLiteral("Whois Server: whois.example"),
                             QStringLiteral("Whois Domain: bücher.example")},
                            QStringLiteral("Domain: bücher\r\nStatus: ok\r\n")};
    QCoro::waitFor(SaveToFile_Click(shell, openSave, {report}, kNow));

    const QByteArray bytes = read(path);
    EXPECT_TRUE(bytes.contains(QStringLiteral("Whois Domain: bücher.example\r\n\r\n"
                                              "Domain: bücher\r\nStatus: ok\r\n\r\n\r\n#")
                                   .toUtf8()));
    EXPECT_EQ(shell.lastStatus(), QStringLiteral("Information Saved To File."));
    ASSERT_EQ(shell.prompts.messages.size(), 1);
    EXPECT_EQ(shell.prompts.messages.first(),
              (ShownMessage{QStringLiteral("Output Saved As: \r\n\r\n") + path,
                            MessageIcon::Exclamation, QStringLiteral("DOD Uvazeza Vuvor")}));
}

// A failed save shows the error box with the report name and the system's words, leaves the
// status line alone and shows no success.
void expectFailureBox(const FakeShell& shell, const QString& systemWords,
                      const QString& reportName = QStringLiteral("ping.txt")) {
    ASSERT_EQ(shell.prompts.messages.size(), 1);
    const ShownMessage& m = shell.prompts.messages.first();
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Error While Saving File:\r\n") + reportName +
                                  QStringLiteral("\r\n\r\n")))
        << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(systemWords, Qt::CaseInsensitive)) << m.text.toStdString();
    EXPECT_TRUE(m.text.endsWith(QLatin1Char(')')));
    EXPECT_EQ(m.icon, MessageIcon::Critical);
    EXPECT_TRUE(shell.statusTexts.isEmpty());
}

const PageReport kPing{QStringLiteral("ping.txt"), QStringLiteral("Output From the Ping Utility..."),
                       {QStringLiteral("Ping Host: a")}, QString(4000, QLatin1Char('x'))};

TEST_F(ReportWriterTest, FolderThatDoesNotExistGivesTheErrorBox) {
    dialogs.choices.push_back(dir.filePath(QStringLiteral("missing/ping.txt")));
    QCoro::waitFor(SaveToFile_Click(shell, openSave, {kPing}, kNow));
    expectFailureBox(shell, QStringLiteral("No such file or directory"));
}

// A small file system of the test's own, in a mount namespace of its own so that nothing outside
// the test sees it.
class TmpfsReportTest : public ReportWriterTest {
protected:
    bool mountTmpfs(const char* options) {
        if (geteuid() != 0) return false;
        if (!namespaced_) {
            if (unshare(CLONE_NEWNS) != 0) return false;
            if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
            namespaced_ = true;
        }
        return mount("tmpfs", dir.path().toLocal8Bit().constData(), "tmpfs", 0, options) == 0;
    }
    ~TmpfsReportTest() override {
        if (namespaced_) umount2(dir.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    bool namespaced_ = false;
};

TEST_F(TmpfsReportTest, FullFileSystemKeepsTheEarlierReportInEveryFormat) {
    if (!mountTmpfs("size=64k")) GTEST_SKIP() << "needs root and mount namespaces";
    const QStringList files{QStringLiteral("ping.txt"), QStringLiteral("ping.csv"),
                            QStringLiteral("ping.json")};
    for (const QString& file : files) {
        QFile old(dir.filePath(file));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_EQ(old.write("the earlier report\r\n"), 20);
    }
    // Fill what is left so that no new report can be written.
    {
        QFile filler(dir.filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    const TableContent table{{QStringLiteral("IP Address"), QStringLiteral("Status")},
                             {{QStringLiteral("198.18.0.1"), QString(4000, QLatin1Char('s'))}}};
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        shell.prompts.messages.clear();
        shell.statusTexts.clear();
        dialogs.choices.push_back(dir.filePath(file));
        QCoro::waitFor(
            SaveToFile_Click(shell, openSave, {kPing, QStringLiteral("Ping"), table}, kNow));
        expectFailureBox(shell, QStringLiteral("No space left on device"), file);
        EXPECT_EQ(read(dir.filePath(file)), QByteArray("the earlier report\r\n"));
    }
    // No temporary file left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

TEST_F(TmpfsReportTest, ReadOnlyFileSystemGivesTheErrorBox) {
    if (!mountTmpfs("size=64k") ||
        mount("none", dir.path().toLocal8Bit().constData(), nullptr, MS_REMOUNT | MS_RDONLY,
              "size=64k") != 0)
        GTEST_SKIP() << "needs root and mount namespaces";
    dialogs.choices.push_back(dir.filePath(QStringLiteral("ping.txt")));
    QCoro::waitFor(SaveToFile_Click(shell, openSave, {kPing}, kNow));
    expectFailureBox(shell, QStringLiteral("Read-only file system"));
}

}  // namespace
}  // namespace uvv::test
