#include "WindowHarness.h"
#include "shell/core/SettingsStore.h"
#include "shell/core/WindowPlace.h"

#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace uvv {
namespace {

using test::WindowHarness;

void writeStore(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

bool sizeBecomes(WindowHarness& h, QSize size) {
    return QTest::qWaitFor([&] { return h.window().size() == size; }, 5000);
}

TEST(WindowPlace, SizeAndPositionComeBackAtTheNextStart) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("store.ini"));
    QSize design;
    int designFrameWidth = 0;
    {
        WindowHarness h(file);
        design = h.window().size();
        designFrameWidth = h.find<QWidget>(QStringLiteral("UtilFrame_1"))->width();
        h.window().move(30, 40);
        h.window().resize(design + QSize(120, 60));
        ASSERT_TRUE(sizeBecomes(h, design + QSize(120, 60)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return h.window().pos() == QPoint(30, 40); }, 5000));
        h.close();
    }
    SettingsStore store(file);
    EXPECT_EQ(store.read("Settings", "WindowWidth", ""), QString::number(design.width() + 120));
    EXPECT_EQ(store.read("Settings", "WindowHeight", ""), QString::number(design.height() + 60));
    EXPECT_EQ(store.read("Settings", "WindowLeft", ""), QStringLiteral("30"));
    EXPECT_EQ(store.read("Settings", "WindowTop", ""), QStringLiteral("40"));
    EXPECT_EQ(store.read("Settings", "WindowMaximized", ""), QStringLiteral("False"));

    WindowHarness again(file);
    EXPECT_TRUE(sizeBecomes(again, design + QSize(120, 60)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return again.window().pos() == QPoint(30, 40); }, 5000));
    // The controls followed the stored size as they follow a resize: the page frame grew with it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return again.find<QWidget>(QStringLiteral("UtilFrame_1"))->width() ==
                   designFrameWidth + 120;
        },
        5000));
}

TEST(WindowPlace, ADamagedSizeReadsAsTheDesignSize) {
    QSize design;
    {
        WindowHarness fresh;
        design = fresh.window().size();
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("store.ini"));
    writeStore(file, "[Settings]\nWindowWidth=wide\nWindowHeight=700\nWindowLeft=x\nWindowTop=9\n");
    WindowHarness h(file);
    EXPECT_EQ(h.window().size(), design);

    SettingsStore store(file);
    for (const char* width : {"", "-5", "0", "12.5", "1e9", "600x"}) {
        store.write("Settings", "WindowWidth", QString::fromLatin1(width));
        store.write("Settings", "WindowHeight", QStringLiteral("500"));
        EXPECT_EQ(ReadWindowPlace(store, QSize(458, 439)).size, QSize(458, 439)) << width;
    }
    store.write("Settings", "WindowWidth", QStringLiteral(" 600 "));
    EXPECT_EQ(ReadWindowPlace(store, QSize(458, 439)).size, QSize(600, 500));
    EXPECT_FALSE(ReadWindowPlace(store, QSize(458, 439)).position.has_value());
    store.write("Settings", "WindowLeft", QStringLiteral("-20"));
    EXPECT_EQ(ReadWindowPlace(store, QSize(458, 439)).position, QPoint(-20, 9));
}

TEST(WindowPlace, NeverOpensOffScreen) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("store.ini"));
    writeStore(file,
               "[Settings]\nWindowWidth=520\nWindowHeight=480\nWindowLeft=9000\nWindowTop=-4000\n");
    WindowHarness h(file);
    const QRect screen = h.window().screen()->availableGeometry();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return screen.contains(h.window().frameGeometry()); }, 5000))
        << h.window().frameGeometry().x() << "," << h.window().frameGeometry().y();
}

TEST(WindowPlace, KeepOnScreenMovesAndShrinksIntoTheScreenItOverlapsMost) {
    const QList<QRect> screens{QRect(0, 0, 1000, 800), QRect(1000, 0, 1600, 1000)};
    struct Case {
        QRect wanted, placed;
    } cases[] = {
        {QRect(10, 20, 400, 300), QRect(10, 20, 400, 300)},       // wholly on the first
        {QRect(-300, -50, 400, 300), QRect(0, 0, 400, 300)},      // over the top-left corner
        {QRect(900, 100, 400, 300), QRect(1000, 100, 400, 300)},  // mostly on the second
        {QRect(5000, 5000, 400, 300), QRect(600, 500, 400, 300)},  // on none: the first
        {QRect(1100, 10, 2000, 1200), QRect(1000, 0, 1600, 1000)}, // larger than the screen
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeepOnScreen(c.wanted, screens), c.placed)
            << c.wanted.x() << "," << c.wanted.y();
    EXPECT_EQ(KeepOnScreen(QRect(-5, -5, 10, 10), {}), QRect(-5, -5, 10, 10));
}

}  // namespace
}  // namespace uvv
