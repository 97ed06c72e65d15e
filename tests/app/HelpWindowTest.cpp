#include "WindowHarness.h"
#include "app/HelpFile.h"
#include "app/HelpWindow.h"
#include "shell/ui/Page.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace uvv {
namespace {

using test::WindowHarness;

void clickTool(WindowHarness& h, int index) { h.selectTool(index); }

void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

HelpWindow* helpWindow(WindowHarness& h) {
    return h.window().findChild<HelpWindow*>(QStringLiteral("HelpWindow"));
}

// The desktop here has no program for documents: the guide still opens, in the program's own
// window, and the page in front stays.
TEST(Help, OpensTheGuideInItsOwnWindowWithoutABrowser) {
    WindowHarness h;
    h.documents.result = false;
    clickTool(h, 4);
    clickTool(h, 13);
    HelpWindow* help = helpWindow(h);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("Ping Utility")));
    EXPECT_TRUE(h.documents.opened.isEmpty());
    EXPECT_EQ(h.window().statusText(), QStringLiteral("Load The Help File"));
    EXPECT_TRUE(h.find<QWidget>(QStringLiteral("UtilFrame_4"))->isVisible());

    // Asked again, the same window comes back rather than a second one.
    help->close();
    clickTool(h, 13);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(h.window().findChildren<HelpWindow*>().size(), 1);
}

TEST(Help, F1OpensTheGuide) {
    WindowHarness h;
    h.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.window()));
    QTest::keyClick(&h.window(), Qt::Key_F1);
    ASSERT_NE(helpWindow(h), nullptr);
    EXPECT_TRUE(helpWindow(h)->isVisible());
    EXPECT_EQ(h.window().statusText(), QStringLiteral("Load The Help File"));
}

TEST(Help, TheSearchBoxFindsAsItIsTypedAndEnterFindsTheNext) {
    WindowHarness h;
    clickTool(h, 13);
    HelpWindow* help = helpWindow(h);
    ASSERT_NE(help, nullptr);
    auto* search = help->findChild<QLineEdit*>(QStringLiteral("HelpSearch"));
    auto* status = help->findChild<QLabel*>(QStringLiteral("HelpFindStatus"));
    ASSERT_NE(search, nullptr);
    ASSERT_NE(status, nullptr);

    QTest::keyClicks(search, QStringLiteral("echo time-out"));
    QTextCursor first = help->browser()->textCursor();
    EXPECT_EQ(first.selectedText(), QStringLiteral("Echo Time-Out"));
    const int firstAt = first.selectionStart();

    // Enter goes on to the next place, and past the last one round to the first.
    const int count = help->browser()->toPlainText().count(QStringLiteral("echo time-out"),
                                                           Qt::CaseInsensitive);
    ASSERT_GE(count, 1);
    QTest::keyClick(search, Qt::Key_Return);
    if (count > 1) {
        EXPECT_NE(help->browser()->textCursor().selectionStart(), firstAt);
    }
    for (int i = 1; i < count; ++i) QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(help->browser()->textCursor().selectionStart(), firstAt);
    EXPECT_TRUE(status->text().isEmpty());

    search->clear();
    QTest::keyClicks(search, QStringLiteral("no such words anywhere"));
    EXPECT_EQ(status->text(), QStringLiteral("Not Found"));
    EXPECT_FALSE(help->browser()->textCursor().hasSelection());
}

TEST(Help, LinksInsideTheGuideStayInTheWindowAndOthersGoToTheDesktop) {
    WindowHarness h;
    clickTool(h, 13);
    HelpWindow* help = helpWindow(h);
    ASSERT_NE(help, nullptr);
    const QUrl guide = help->browser()->source();
    auto* back = help->findChild<QToolButton*>(QStringLiteral("HelpBack"));
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->isEnabled());

    emit help->browser()->anchorClicked(QUrl(QStringLiteral("#ping")));
    EXPECT_EQ(help->browser()->source().fragment(), QStringLiteral("ping"));
    EXPECT_TRUE(back->isEnabled());
    EXPECT_TRUE(h.documents.opened.isEmpty());
    back->click();
    EXPECT_EQ(help->browser()->source(), guide);

    emit help->browser()->anchorClicked(QUrl(QStringLiteral("https://www.example.org/")));
    ASSERT_EQ(h.documents.opened.size(), 1);
    EXPECT_EQ(h.documents.opened[0], QStringLiteral("https://www.example.org/"));
    EXPECT_EQ(help->browser()->source(), guide);
}

TEST(Help, AGuideThatIsMissingOrNotTextIsNotShown) {
    test::RecordingDocumentOpener documents;
    HelpWindow help(&documents);
    QTemporaryDir dir;
    EXPECT_FALSE(help.load(dir.filePath(QStringLiteral("missing.html"))));
    EXPECT_FALSE(help.load(dir.path()));
    const QString empty = dir.filePath(QStringLiteral("empty.html"));
    writeFile(empty, "");
    EXPECT_FALSE(help.load(empty));
    const QString small = dir.filePath(QStringLiteral("small.html"));
    writeFile(small, "<html><head><title>Guide</title></head><body><p>Hello</p></body></html>");
    EXPECT_TRUE(help.load(small));
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Guide"));
}

TEST(Help, TheGuideIsLookedForBesideTheInstalledProgramFirst) {
    const QStringList candidates = HelpFileCandidates(QStringLiteral("/opt/uv/bin"));
    ASSERT_GE(candidates.size(), 2);
    EXPECT_EQ(candidates[0], QStringLiteral("/opt/uv/share/dod-uvazeza-vuvor/guide/index.html"));
    const QStringList licences = LicenceFileCandidates(QStringLiteral("/opt/uv/bin"));
    ASSERT_GE(licences.size(), 2);
    EXPECT_EQ(licences[0], QStringLiteral("/opt/uv/share/doc/dod-uvazeza-vuvor/copyright"));

    QTemporaryDir dir;
    const QString present = dir.filePath(QStringLiteral("index.html"));
    writeFile(present, "<html></html>");
    EXPECT_EQ(FindHelpFile({dir.filePath(QStringLiteral("missing.html")), dir.path(), present}),
              present);
    EXPECT_EQ(FindHelpFile({dir.filePath(QStringLiteral("missing.html"))}), QString());
}

TEST(Help, TheGuideHasASectionForEveryToolPage) {
    WindowHarness h;
    const QString path = FindHelpFile(HelpFileCandidates(QCoreApplication::applicationDirPath()));
    ASSERT_FALSE(path.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    for (int i = 1; i <= 9; ++i) {
        const QString caption = h.window().page(i)->entry().caption;
        EXPECT_TRUE(html.contains(QStringLiteral("\">%1</h2>").arg(caption)))
            << caption.toStdString();
    }
}

}  // namespace
}  // namespace uvv
