#include "WindowHarness.h"
#include "app/HelpFile.h"
#include "shell/ui/Page.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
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

TEST(Help, OpensTheGuideAndLeavesTheLoadStatus) {
    WindowHarness h;
    clickTool(h, 4);
    clickTool(h, 13);
    ASSERT_EQ(h.documents.opened.size(), 1);
    EXPECT_TRUE(QFileInfo(h.documents.opened[0]).isFile()) << h.documents.opened[0].toStdString();
    EXPECT_EQ(h.window().statusText(), QStringLiteral("Load The Help File"));
    EXPECT_TRUE(h.find<QWidget>(QStringLiteral("UtilFrame_4"))->isVisible());
}

TEST(Help, AGuideThatCannotBeOpenedIsReportedOnTheStatusLine) {
    WindowHarness h;
    h.documents.result = false;
    clickTool(h, 13);
    EXPECT_EQ(h.documents.opened.size(), 1);
    EXPECT_EQ(h.window().statusText(), QStringLiteral("The Help File Could Not Be Opened"));
    EXPECT_EQ(h.window().state().LastButton, 1);
}

TEST(Help, F1OpensTheGuide) {
    WindowHarness h;
    h.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.window()));
    QTest::keyClick(&h.window(), Qt::Key_F1);
    EXPECT_EQ(h.documents.opened.size(), 1);
    EXPECT_EQ(h.window().statusText(), QStringLiteral("Load The Help File"));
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
