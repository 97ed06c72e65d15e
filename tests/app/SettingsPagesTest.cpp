// Every page loads and saves its own settings keys through the real main window and a real store
// file; a store written by an earlier build loads the same.
#include "WindowHarness.h"

#include "dns/core/DnsResolver.h"
#include "shell/core/BuiltInServers.h"
#include "shell/core/SettingsStore.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace uvv {
namespace {

using test::WindowHarness;

QStringList entries(QComboBox* box) {
    QStringList list;
    for (int i = 0; i < box->count(); ++i) list << box->itemText(i);
    return list;
}

struct StoreFile {
    QTemporaryDir dir;
    QString path = dir.filePath(u"DOD Uvazeza Vuvor.ini"_qs);

    void write(const QByteArray& text) const {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray read() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QString edit(WindowHarness& h, const char* name) {
    return h.find<QLineEdit>(QLatin1String(name))->text();
}

bool checked(WindowHarness& h, const char* name) {
    return h.find<QAbstractButton>(QLatin1String(name))->isChecked();
}

QComboBox* box(WindowHarness& h, const char* name) {
    return h.find<QComboBox>(QLatin1String(name));
}

TEST(SettingsPages, EmptyStoreGivesTheDefaults) {
    StoreFile file;
    WindowHarness h(file.path);
    EXPECT_EQ(h.window().state().CurrentTool, u"DNS"_qs);
    EXPECT_EQ(edit(h, "PingTimes"), u"3"_qs);
    EXPECT_EQ(edit(h, "PingText"), u"PING"_qs);
    EXPECT_EQ(edit(h, "PingDelay"), u"0"_qs);
    EXPECT_EQ(edit(h, "ScanBeginPort"), u"1"_qs);
    EXPECT_EQ(edit(h, "ScanEndPort"), u"65530"_qs);
    EXPECT_EQ(edit(h, "PScanMS"), u".5"_qs);
    EXPECT_EQ(edit(h, "StartIP"), QString());
    EXPECT_EQ(edit(h, "EndIP"), QString());
    EXPECT_TRUE(checked(h, "ScanLocalPorts"));
    EXPECT_FALSE(checked(h, "ScanRemotePorts"));
    EXPECT_FALSE(h.find<QLineEdit>(u"PortScanIP"_qs)->isEnabled());
    EXPECT_FALSE(checked(h, "ResolveHosts"));
    EXPECT_EQ(entries(box(h, "WhoisServer")), BuiltInWhoisServers());
    EXPECT_EQ(box(h, "WhoisServer")->currentText(), BuiltInWhoisServers().first());
    EXPECT_EQ(entries(box(h, "TimeServer")), BuiltInTimeServers());
    EXPECT_EQ(box(h, "TimeServer")->currentText(), QString());
    EXPECT_EQ(box(h, "HostNameBox")->count(), 0);
    EXPECT_EQ(box(h, "QODServer")->count(), 0);
}

// The store file written by version 4.0.6 (tests/app/data): every key comes back into its control,
// and the next exit writes the same keys and values back.
TEST(SettingsPages, AStoreWrittenByTheEarlierBuildLoadsTheSame) {
    StoreFile file;
    QFile fixture(QStringLiteral(UVV_TEST_DATA_DIR "/settings-4.0.6.ini"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray original = fixture.readAll();
    file.write(original);
    {
        // A machine without name servers of its own, so that none joins the stored list.
        WindowHarness h(file.path, [] {
            return std::make_unique<DnsResolver>(QStringLiteral("/nonexistent/resolv.conf"));
        });
        EXPECT_EQ(h.window().state().CurrentTool, u"Port Scanner"_qs);
        EXPECT_EQ(edit(h, "PingTimes"), u"7"_qs);
        EXPECT_EQ(edit(h, "PingText"), u"a,b \"c\" [d]=e\\f ü"_qs);
        EXPECT_EQ(edit(h, "PingDelay"), u"1.5"_qs);
        EXPECT_EQ(edit(h, "WhoisDomain"), u"example.org"_qs);
        EXPECT_EQ(edit(h, "FingerQuery"), u"user@finger.example"_qs);
        EXPECT_EQ(edit(h, "ScanBeginPort"), u"21"_qs);
        EXPECT_EQ(edit(h, "ScanEndPort"), u"1023"_qs);
        EXPECT_EQ(edit(h, "PortScanIP"), u"198.18.0.9"_qs);
        EXPECT_EQ(edit(h, "PScanMS"), u"0.25"_qs);
        EXPECT_EQ(edit(h, "StartIP"), u"192.0.2.10"_qs);
        EXPECT_EQ(edit(h, "EndIP"), u"40"_qs) << "EndIP is loaded after StartIP";
        EXPECT_TRUE(checked(h, "ResolveHosts"));
        EXPECT_TRUE(checked(h, "ScanRemotePorts"));
        EXPECT_FALSE(checked(h, "ScanLocalPorts"));
        EXPECT_TRUE(h.find<QLineEdit>(u"PortScanIP"_qs)->isEnabled());
        EXPECT_EQ(entries(box(h, "HostNameBox")), (QStringList{u"h1.example"_qs, u"h3.example"_qs}));
        EXPECT_EQ(box(h, "HostNameBox")->currentText(), u"h3.example"_qs);
        EXPECT_EQ(entries(box(h, "DNSServer")), (QStringList{u"198.18.0.53"_qs, u"ns.example"_qs}));
        EXPECT_EQ(entries(box(h, "WhoisServer")), QStringList{u"whois.example"_qs});
        EXPECT_EQ(entries(box(h, "QODServer")), QStringList{u"qod.example"_qs});
        EXPECT_EQ(box(h, "QODServer")->currentText(), u"qod.example"_qs);
        EXPECT_EQ(entries(box(h, "TimeServer")),
                  (QStringList{u"(Here) time.example"_qs, u"(There) t2.example"_qs}));
        h.close();
        EXPECT_TRUE(h.prompts.messages.isEmpty());
    }
    // Two changes, both as the program has always made them: the DNS server box shows its first
    // entry after start-up, and the blank host entry is not read back.
    QByteArray expected = original;
    expected.replace("LastDNSServer=ns.example", "LastDNSServer=198.18.0.53");
    expected.replace("HostServer02=h3.example", "HostServer01=h3.example");
    // The scanners' parallel options, which that build did not have, are written unset.
    expected.replace("LastButton=", "IPScanParallel=0\nLastButton=");
    expected.replace("PortScanIP=198.18.0.9\n", "PortScanIP=198.18.0.9\nPortScanParallel=False\n");
    // The query type in use is kept too.
    expected.replace("[Settings]\n", "[Settings]\nDNSQueryType=A - Address\n");
    // The keys of the window's place, which that build did not have, are written beside them.
    QStringList written = QString::fromUtf8(file.read()).split(QLatin1Char('\n'));
    const QRegularExpression placeKey(
        u"^Window(Left|Top|Width|Height)=-?[0-9]+$|^WindowMaximized=False$"_qs);
    EXPECT_EQ(written.filter(placeKey).size(), 5);
    written.removeIf([&](const QString& line) { return placeKey.match(line).hasMatch(); });
    // So are the echo time-out and the repeated trace, at their defaults.
    EXPECT_TRUE(written.removeOne(u"PingTimeout=500"_qs));
    EXPECT_TRUE(written.removeOne(u"TRRepeat=0"_qs));
    EXPECT_EQ(written.join(QLatin1Char('\n')).toStdString(),
              QString::fromUtf8(expected).toStdString());
}

TEST(SettingsPages, SurroundingBlanksAreShownThenWrittenTrimmed) {
    StoreFile file;
    file.write("[Settings]\nPingTimes=\"  5  \"\nLastWhoisDomain=\" example.org\"\n");
    {
        WindowHarness h(file.path);
        EXPECT_EQ(edit(h, "PingTimes"), u"  5  "_qs);
        EXPECT_EQ(edit(h, "WhoisDomain"), u" example.org"_qs);
        h.close();
    }
    SettingsStore store(file.path);
    EXPECT_EQ(store.read(u"Settings"_qs, u"PingTimes"_qs, QString()), u"5"_qs);
    EXPECT_EQ(store.read(u"Settings"_qs, u"LastWhoisDomain"_qs, QString()), u"example.org"_qs);
}

TEST(SettingsPages, BlankPingTextStaysBlank) {
    StoreFile file;
    {
        WindowHarness h(file.path);
        h.find<QLineEdit>(u"PingText"_qs)->setText(u"   "_qs);
        h.close();
    }
    {
        SettingsStore store(file.path);
        EXPECT_TRUE(store.contains(u"Settings"_qs, u"PingText"_qs)) << "written empty, not deleted";
    }
    WindowHarness again(file.path);
    EXPECT_EQ(edit(again, "PingText"), QString());
}

TEST(SettingsPages, EmptiedWhoisListGetsBuiltInsWithTheStoredEmptyText) {
    StoreFile file;
    file.write("[WhoisServers]\nLastWhoisServer=\n[TimeServers]\nLastTimeServer=(X) t.example\n");
    WindowHarness h(file.path);
    EXPECT_EQ(entries(box(h, "WhoisServer")), BuiltInWhoisServers());
    EXPECT_EQ(box(h, "WhoisServer")->currentText(), QString());
    EXPECT_EQ(entries(box(h, "TimeServer")), BuiltInTimeServers());
    EXPECT_EQ(box(h, "TimeServer")->currentText(), u"(X) t.example"_qs);
}

TEST(SettingsPages, HandEditedCheckAndOptionValuesReadAsDefaults) {
    const struct {
        const char* resolve;
        const char* local;
        const char* remote;
        bool resolveChecked;
        bool localChecked;
    } cases[] = {
        {"1", "True", "False", true, true},     {"0", "False", "True", false, false},
        {" 1 ", "true", "false", true, true},   {"2", "yes", "no", false, true},
        {"-1", "", "", false, true},            {"abc", "1", "0", false, true},
        {"1.0", "False", "False", true, true},  {"0.4", "True", "True", false, true},
        {"1junk", "False", "maybe", true, true},
    };
    for (const auto& c : cases) {
        StoreFile file;
        file.write(QByteArray("[Settings]\nResolveHosts=\"") + c.resolve + "\"\nScanLocalPorts=\"" +
                   c.local + "\"\nScanRemotePorts=\"" + c.remote + "\"\n");
        WindowHarness h(file.path);
        const std::string label = std::string(c.resolve) + "/" + c.local + "/" + c.remote;
        EXPECT_EQ(checked(h, "ResolveHosts"), c.resolveChecked) << label;
        EXPECT_EQ(checked(h, "ScanLocalPorts"), c.localChecked) << label;
        EXPECT_NE(checked(h, "ScanRemotePorts"), c.localChecked) << label;
        EXPECT_EQ(h.find<QLineEdit>(u"PortScanIP"_qs)->isEnabled(), !c.localChecked) << label;
    }
}

TEST(SettingsPages, SavedFormsAreTheDocumentedTexts) {
    StoreFile file;
    {
        WindowHarness h(file.path);
        h.find<QCheckBox>(u"ResolveHosts"_qs)->setChecked(true);
        h.window().SelectTool(3);
        h.close();
    }
    SettingsStore store(file.path);
    const auto value = [&](const char* key) {
        return store.read(u"Settings"_qs, QLatin1String(key), u"<missing>"_qs);
    };
    EXPECT_EQ(value("LastButton"), u"3"_qs);
    EXPECT_EQ(value("ResolveHosts"), u"1"_qs);
    EXPECT_EQ(value("ScanLocalPorts"), u"True"_qs);
    EXPECT_EQ(value("ScanRemotePorts"), u"False"_qs);
    EXPECT_EQ(value("StartIP"), QString());
    EXPECT_EQ(value("PScanMS"), u".5"_qs);
    EXPECT_EQ(store.read(u"HostServers"_qs, u"LastHostServer"_qs, u"<missing>"_qs), QString());
}

}  // namespace
}  // namespace uvv
