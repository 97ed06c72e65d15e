// Loading and saving the page controls and the five lists through a real store file.
#include "shell/core/BuiltInServers.h"
#include "shell/core/SettingsStore.h"
#include "shell/ui/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace uvv {
namespace {

// A window carrying the page controls that the settings touch, with the forms' initial texts.
struct PageControls {
    QWidget window;
    QLineEdit* edit(const char* name) { return window.findChild<QLineEdit*>(QLatin1String(name)); }
    QComboBox* box(const char* name) { return window.findChild<QComboBox*>(QLatin1String(name)); }
    QAbstractButton* button(const char* name) {
        return window.findChild<QAbstractButton*>(QLatin1String(name));
    }

    PageControls() {
        const std::pair<const char*, const char*> edits[] = {
            {"StartIP", ""},      {"EndIP", ""},          {"PingTimes", "3"},
            {"PingText", "PING"}, {"PingDelay", "0"},     {"WhoisDomain", ""},
            {"FingerQuery", ""},  {"ScanBeginPort", "1"}, {"ScanEndPort", "65530"},
            {"PortScanIP", ""},   {"PScanMS", ".5"},
        };
        for (const auto& [name, text] : edits) {
            auto* e = new QLineEdit(QString::fromLatin1(text), &window);
            e->setObjectName(QLatin1String(name));
        }
        for (const char* name : {"HostNameBox", "DNSServer", "WhoisServer", "QODServer", "TimeServer"}) {
            auto* b = new QComboBox(&window);
            b->setEditable(true);
            b->setObjectName(QLatin1String(name));
        }
        (new QCheckBox(&window))->setObjectName(u"ResolveHosts"_qs);
        auto* local = new QRadioButton(&window);
        local->setObjectName(u"ScanLocalPorts"_qs);
        local->setChecked(true);
        (new QRadioButton(&window))->setObjectName(u"ScanRemotePorts"_qs);
        // As on the IP scanner page: a new start address rewrites the end address.
        QObject::connect(edit("StartIP"), &QLineEdit::textChanged, edit("EndIP"),
                         [this] { edit("EndIP")->setText(u"rewritten"_qs); });
    }
};

QStringList entries(QComboBox* box) {
    QStringList list;
    for (int i = 0; i < box->count(); ++i) list << box->itemText(i);
    return list;
}

struct StoreFile {
    QTemporaryDir dir;
    QString path = dir.filePath(u"DOD Uvazeza Vuvor.ini"_qs);
};

TEST(SettingsTest, EmptyStoreGivesTheDefaults) {
    StoreFile file;
    SettingsStore store(file.path);
    PageControls page;
    LoadSettings(&page.window, store);
    EXPECT_EQ(ReadLastButton(store), 1);
    EXPECT_EQ(page.edit("PingTimes")->text(), u"3"_qs);
    EXPECT_EQ(page.edit("PingText")->text(), u"PING"_qs);
    EXPECT_EQ(page.edit("PingDelay")->text(), u"0"_qs);
    EXPECT_EQ(page.edit("ScanBeginPort")->text(), u"1"_qs);
    EXPECT_EQ(page.edit("ScanEndPort")->text(), u"65530"_qs);
    EXPECT_EQ(page.edit("PScanMS")->text(), u".5"_qs);
    EXPECT_EQ(page.edit("StartIP")->text(), QString());
    EXPECT_EQ(page.edit("EndIP")->text(), QString());
    EXPECT_TRUE(page.button("ScanLocalPorts")->isChecked());
    EXPECT_FALSE(page.button("ScanRemotePorts")->isChecked());
    EXPECT_FALSE(page.button("ResolveHosts")->isChecked());
    EXPECT_EQ(entries(page.box("WhoisServer")), BuiltInWhoisServers());
    EXPECT_EQ(page.box("WhoisServer")->currentText(), BuiltInWhoisServers().first());
    EXPECT_EQ(entries(page.box("TimeServer")), BuiltInTimeServers());
    EXPECT_EQ(page.box("TimeServer")->currentText(), QString());
    EXPECT_EQ(page.box("HostNameBox")->count(), 0);
    EXPECT_EQ(page.box("DNSServer")->count(), 0);
    EXPECT_EQ(page.box("QODServer")->count(), 0);
}

TEST(SettingsTest, EveryKeyAndListSurvivesARestart) {
    StoreFile file;
    {
        PageControls page;
        SettingsStore store(file.path);
        LoadSettings(&page.window, store);
        page.edit("StartIP")->setText(u"192.0.2.10"_qs);
        page.edit("EndIP")->setText(u"20"_qs);
        page.button("ResolveHosts")->setChecked(true);
        page.edit("PingTimes")->setText(u"0"_qs);
        page.edit("PingText")->setText(u"hello, \"world\" = [x]"_qs);
        page.edit("PingDelay")->setText(u"2"_qs);
        page.edit("WhoisDomain")->setText(u"example.org"_qs);
        page.edit("FingerQuery")->setText(u"user@host.example"_qs);
        page.edit("ScanBeginPort")->setText(u"20"_qs);
        page.edit("ScanEndPort")->setText(u"25"_qs);
        page.edit("PortScanIP")->setText(u"198.18.0.2"_qs);
        page.button("ScanRemotePorts")->setChecked(true);
        page.edit("PScanMS")->setText(u"1.5"_qs);
        page.box("HostNameBox")->addItems({u"h1.example"_qs, u"h2.example"_qs});
        page.box("HostNameBox")->setEditText(u"h2.example"_qs);
        page.box("DNSServer")->addItem(u"198.18.0.53"_qs);
        page.box("QODServer")->addItem(u"qod.example"_qs);
        page.box("WhoisServer")->clear();
        page.box("WhoisServer")->addItem(u"whois.example"_qs);
        page.box("TimeServer")->clear();
        page.box("TimeServer")->addItem(u"(Here) time.example"_qs);
        SaveSettings(&page.window, 7, store);
        ASSERT_EQ(store.flush(), QString());
    }
    PageControls page;
    SettingsStore store(file.path);
    LoadSettings(&page.window, store);
    EXPECT_EQ(ReadLastButton(store), 7);
    EXPECT_EQ(page.edit("StartIP")->text(), u"192.0.2.10"_qs);
    EXPECT_EQ(page.edit("EndIP")->text(), u"20"_qs) << "EndIP is set after StartIP";
    EXPECT_TRUE(page.button("ResolveHosts")->isChecked());
    EXPECT_EQ(page.edit("PingTimes")->text(), u"0"_qs);
    EXPECT_EQ(page.edit("PingText")->text(), u"hello, \"world\" = [x]"_qs);
    EXPECT_EQ(page.edit("PingDelay")->text(), u"2"_qs);
    EXPECT_EQ(page.edit("WhoisDomain")->text(), u"example.org"_qs);
    EXPECT_EQ(page.edit("FingerQuery")->text(), u"user@host.example"_qs);
    EXPECT_EQ(page.edit("ScanBeginPort")->text(), u"20"_qs);
    EXPECT_EQ(page.edit("ScanEndPort")->text(), u"25"_qs);
    EXPECT_EQ(page.edit("PortScanIP")->text(), u"198.18.0.2"_qs);
    EXPECT_TRUE(page.button("ScanRemotePorts")->isChecked());
    EXPECT_FALSE(page.button("ScanLocalPorts")->isChecked());
    EXPECT_EQ(page.edit("PScanMS")->text(), u"1.5"_qs);
    EXPECT_EQ(entries(page.box("HostNameBox")), (QStringList{u"h1.example"_qs, u"h2.example"_qs}));
    EXPECT_EQ(page.box("HostNameBox")->currentText(), u"h2.example"_qs);
    EXPECT_EQ(entries(page.box("DNSServer")), QStringList{u"198.18.0.53"_qs});
    EXPECT_EQ(entries(page.box("QODServer")), QStringList{u"qod.example"_qs});
    EXPECT_EQ(entries(page.box("WhoisServer")), QStringList{u"whois.example"_qs})
        << "a stored whois list suppresses the built-in one";
    EXPECT_EQ(entries(page.box("TimeServer")), QStringList{u"(Here) time.example"_qs})
        << "a stored time list suppresses the built-in one";
}

TEST(SettingsTest, SurroundingBlanksAreShownThenWrittenTrimmed) {
    StoreFile file;
    SettingsStore store(file.path);
    store.write(u"Settings"_qs, u"PingTimes"_qs, u"  5  "_qs);
    store.write(u"Settings"_qs, u"LastWhoisDomain"_qs, u" example.org"_qs);
    PageControls page;
    LoadSettings(&page.window, store);
    EXPECT_EQ(page.edit("PingTimes")->text(), u"  5  "_qs);
    EXPECT_EQ(page.edit("WhoisDomain")->text(), u" example.org"_qs);
    SaveSettings(&page.window, 4, store);
    EXPECT_EQ(store.read(u"Settings"_qs, u"PingTimes"_qs, QString()), u"5"_qs);
    EXPECT_EQ(store.read(u"Settings"_qs, u"LastWhoisDomain"_qs, QString()), u"example.org"_qs);
}

TEST(SettingsTest, BlankPingTextStaysBlank) {
    StoreFile file;
    {
        SettingsStore store(file.path);
        PageControls page;
        page.edit("PingText")->setText(u"   "_qs);
        SaveSettings(&page.window, 4, store);
        EXPECT_TRUE(store.contains(u"Settings"_qs, u"PingText"_qs)) << "written empty, not deleted";
        ASSERT_EQ(store.flush(), QString());
    }
    SettingsStore store(file.path);
    PageControls page;
    LoadSettings(&page.window, store);
    EXPECT_EQ(page.edit("PingText")->text(), QString());
}

TEST(SettingsTest, EmptiedWhoisListGetsBuiltInsWithTheStoredEmptyText) {
    StoreFile file;
    SettingsStore store(file.path);
    store.write(u"WhoisServers"_qs, u"LastWhoisServer"_qs, QString());
    store.write(u"TimeServers"_qs, u"LastTimeServer"_qs, u"(X) t.example"_qs);
    PageControls page;
    LoadSettings(&page.window, store);
    EXPECT_EQ(entries(page.box("WhoisServer")), BuiltInWhoisServers());
    EXPECT_EQ(page.box("WhoisServer")->currentText(), QString());
    EXPECT_EQ(entries(page.box("TimeServer")), BuiltInTimeServers());
    EXPECT_EQ(page.box("TimeServer")->currentText(), u"(X) t.example"_qs);
}

TEST(SettingsTest, HandEditedCheckAndOptionValuesReadAsDefaults) {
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
        SettingsStore store(file.path);
        store.write(u"Settings"_qs, u"ResolveHosts"_qs, QString::fromLatin1(c.resolve));
        store.write(u"Settings"_qs, u"ScanLocalPorts"_qs, QString::fromLatin1(c.local));
        store.write(u"Settings"_qs, u"ScanRemotePorts"_qs, QString::fromLatin1(c.remote));
        PageControls page;
        LoadSettings(&page.window, store);
        const std::string label = std::string(c.resolve) + "/" + c.local + "/" + c.remote;
        EXPECT_EQ(page.button("ResolveHosts")->isChecked(), c.resolveChecked) << label;
        EXPECT_EQ(page.button("ScanLocalPorts")->isChecked(), c.localChecked) << label;
        EXPECT_NE(page.button("ScanRemotePorts")->isChecked(), c.localChecked) << label;
    }
}

TEST(SettingsTest, SavedFormsAreTheDocumentedTexts) {
    StoreFile file;
    SettingsStore store(file.path);
    PageControls page;
    page.button("ResolveHosts")->setChecked(true);
    SaveSettings(&page.window, 3, store);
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
