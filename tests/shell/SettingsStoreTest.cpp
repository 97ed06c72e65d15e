// The settings store: exact round trips of every kind of text, hand-edited files, and writes
// that fail without harming the old file.
#include "shell/core/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace uvv {
namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

const QStringList kHostileTexts = {
    QStringLiteral("a,b"),
    QStringLiteral("a, b, c"),
    QStringLiteral(" leading"),
    QStringLiteral("trailing "),
    QStringLiteral("  "),
    QStringLiteral("key=value"),
    QStringLiteral("[Settings]"),
    QStringLiteral("]["),
    QStringLiteral("back\\slash\\"),
    QStringLiteral("\"double\" quotes"),
    QStringLiteral("'single'"),
    QStringLiteral("@Variant(\\0\\0\\0\\x7f)"),
    QStringLiteral("@@at"),
    QStringLiteral("@"),
    QStringLiteral("semi;colon"),
    QStringLiteral("#not a comment"),
    QStringLiteral("%41%2C"),
    QStringLiteral("tab\there"),
    QStringLiteral("line\r\nbreak"),
    QStringLiteral("Zürich Ærø Łódź 東京 ПРИВЕТ"),
    QStringLiteral("(USA, Texas) time.example"),
};

TEST(SettingsStoreTest, EveryTextComesBackExactlyAfterARestart) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("store.ini"));
    {
        SettingsStore store(path);
        for (int i = 0; i < kHostileTexts.size(); ++i) {
            store.write(QStringLiteral("Settings"), QStringLiteral("K%1").arg(i), kHostileTexts[i]);
        }
        ASSERT_EQ(store.flush(), QString());
    }
    SettingsStore again(path);
    for (int i = 0; i < kHostileTexts.size(); ++i) {
        EXPECT_EQ(again.read(QStringLiteral("Settings"), QStringLiteral("K%1").arg(i), u"default"_qs),
                  kHostileTexts[i])
            << i;
    }
}

TEST(SettingsStoreTest, MissingKeysAndSectionsGiveTheDefault) {
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("none.ini")));
    EXPECT_EQ(store.read(u"Settings"_qs, u"PingTimes"_qs, u"3"_qs), u"3"_qs);
    EXPECT_FALSE(store.contains(u"Settings"_qs, u"PingTimes"_qs));
    store.write(u"Settings"_qs, u"PingText"_qs, QString());
    EXPECT_TRUE(store.contains(u"Settings"_qs, u"PingText"_qs));
    EXPECT_EQ(store.read(u"Settings"_qs, u"PingText"_qs, u"PING"_qs), QString());
}

TEST(SettingsStoreTest, HandEditedFileIsUnderstoodIgnoringLetterCase) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hand.ini"));
    writeFile(path,
              "[settings]\n"
              "lastbutton=7\n"
              "HostList=a,b\n"
              "Broken=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x18QSize)\n"
              "[HOSTSERVERS]\nhostserver00=x.example\n");
    SettingsStore store(path);
    EXPECT_EQ(store.read(u"Settings"_qs, u"LastButton"_qs, u"1"_qs), u"7"_qs);
    EXPECT_EQ(store.read(u"HostServers"_qs, u"HostServer00"_qs, QString()), u"x.example"_qs);
    // Bare commas are split by the INI reader; the text is joined again.
    EXPECT_EQ(store.read(u"Settings"_qs, u"HostList"_qs, QString()), u"a, b"_qs);
    // A value that is no text reads as the default.
    EXPECT_EQ(store.read(u"Settings"_qs, u"Broken"_qs, u"dflt"_qs), u"dflt"_qs);

    // Writing replaces the differently spelt key; deleting a section ignores case too.
    store.write(u"Settings"_qs, u"LastButton"_qs, u"4"_qs);
    store.removeSection(u"HostServers"_qs);
    ASSERT_EQ(store.flush(), QString());
    SettingsStore again(path);
    EXPECT_EQ(again.read(u"SETTINGS"_qs, u"LASTBUTTON"_qs, u"1"_qs), u"4"_qs);
    EXPECT_FALSE(again.contains(u"HostServers"_qs, u"HostServer00"_qs));
    EXPECT_FALSE(fileBytes(path).contains("lastbutton"));
}

TEST(SettingsStoreTest, DamagedFileReadsAsDefaultsAndIsReplacedOnFlush) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.ini"));
    writeFile(path, QByteArray("\xff\xfe\x00\x01[Sett\"ings\n=\n[\n\x80\x81garbage=\"unterminated\n", 44));
    SettingsStore store(path);
    EXPECT_EQ(store.read(u"Settings"_qs, u"PingTimes"_qs, u"3"_qs), u"3"_qs);
    store.write(u"Settings"_qs, u"PingTimes"_qs, u"5"_qs);
    ASSERT_EQ(store.flush(), QString());
    SettingsStore again(path);
    EXPECT_EQ(again.read(u"Settings"_qs, u"PingTimes"_qs, u"3"_qs), u"5"_qs);
}

TEST(SettingsStoreTest, RemoveSectionDeletesEveryKeyOfIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.ini"));
    SettingsStore store(path);
    store.write(u"HostServers"_qs, u"HostServer00"_qs, u"a"_qs);
    store.write(u"HostServers"_qs, u"LastHostServer"_qs, u"a"_qs);
    store.write(u"DNSServers"_qs, u"DNSServer00"_qs, u"b"_qs);
    store.removeSection(u"HostServers"_qs);
    store.removeSection(u"NoSuchSection"_qs);
    EXPECT_FALSE(store.contains(u"HostServers"_qs, u"HostServer00"_qs));
    EXPECT_FALSE(store.contains(u"HostServers"_qs, u"LastHostServer"_qs));
    EXPECT_TRUE(store.contains(u"DNSServers"_qs, u"DNSServer00"_qs));
}

TEST(SettingsStoreTest, ReadSettingTrimsKeyAndValue) {
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("s.ini")));
    store.write(u"Settings"_qs, u"DNSServer00"_qs, u"  192.0.2.1  "_qs);
    EXPECT_EQ(ReadSetting(store, u"  DNSServer00 "_qs, QString()), u"192.0.2.1"_qs);
    EXPECT_EQ(ReadSetting(store, u"DNSServer01"_qs, u"none"_qs), u"none"_qs);
}

TEST(SettingsStoreTest, LastButtonOutsideThePagesOpensTheDnsPage) {
    const struct {
        const char* stored;  // nullptr: key missing
        int page;
    } cases[] = {
        {nullptr, 1}, {"", 1},   {"1", 1},     {"4", 4},   {"9", 9},   {" 7 ", 7},
        {"0", 1},     {"10", 1}, {"-3", 1},    {"abc", 1}, {"8abc", 8}, {"2.5", 2},
        {"9.6", 1},   {"65536", 1}, {"1e400", 1},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(QStringLiteral("s.ini")));
        if (c.stored != nullptr) {
            store.write(u"Settings"_qs, u"LastButton"_qs, QString::fromLatin1(c.stored));
        }
        EXPECT_EQ(ReadLastButton(store), c.page) << (c.stored ? c.stored : "(missing)");
    }
}

// Runs `f` with the effective user "nobody" when the test runs as root, so that file permissions
// apply.
template <typename F>
void asUnprivilegedUser(F f) {
    const uid_t saved = geteuid();
    if (saved == 0) {
        ASSERT_EQ(seteuid(65534), 0);
    }
    f();
    if (saved == 0) {
        ASSERT_EQ(seteuid(saved), 0);
    }
}

TEST(SettingsStoreTest, WriteToReadOnlyFolderFailsWithReasonAndKeepsOldFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::ExeOther));
    const QString path = dir.filePath(QStringLiteral("ro.ini"));
    writeFile(path, "[Settings]\nPingTimes=7\n");
    // The file itself is writable, so only a direct (non-atomic) write could touch it.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadOther | QFile::WriteOther));
    const QByteArray before = fileBytes(path);
    SettingsStore store(path);
    store.write(u"Settings"_qs, u"PingTimes"_qs, u"9"_qs);
    QString reason;
    asUnprivilegedUser([&] { reason = store.flush(); });
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_TRUE(reason.contains(QStringLiteral("ro.ini"))) << reason.toStdString();
    EXPECT_EQ(fileBytes(path), before);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(SettingsStoreTest, WriteToFullDiskFailsWithReasonAndKeepsOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.ini"));
    writeFile(path, "[Settings]\nPingTimes=7\n");
    const QByteArray before = fileBytes(path);
    SettingsStore store(path);
    store.write(u"Settings"_qs, u"PingText"_qs, QString(20000, u'x'));
    // Files may not grow past 1 KiB while flushing: what a full disk does to a write.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString reason = store.flush();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(fileBytes(path), before);
}

TEST(SettingsStoreTest, FlushCreatesTheMissingFolder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a/b/store.ini"));
    SettingsStore store(path);
    store.write(u"Settings"_qs, u"PingTimes"_qs, u"4"_qs);
    ASSERT_EQ(store.flush(), QString());
    EXPECT_TRUE(QFile::exists(path));
}

}  // namespace
}  // namespace uvv
