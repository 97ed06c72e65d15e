// Settings, lists and the page in use survive a restart of the real main window; a store that
// cannot be written is reported once at shut-down.
#include "WindowHarness.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace uvv {
namespace {

QStringList entries(QComboBox* box) {
    QStringList list;
    for (int i = 0; i < box->count(); ++i) list << box->itemText(i);
    return list;
}

TEST(SettingsMainWindowTest, EverythingTypedAndThePageInUseSurviveARestart) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"DOD Uvazeza Vuvor.ini"_qs);
    const std::pair<const char*, QString> texts[] = {
        {"PingTimes", u"7"_qs},          {"PingText", u"a,b \"c\" [d]"_qs},
        {"PingDelay", u"1"_qs},          {"WhoisDomain", u"example.org"_qs},
        {"FingerQuery", u"u@h.example"_qs}, {"ScanBeginPort", u"21"_qs},
        {"ScanEndPort", u"23"_qs},       {"PortScanIP", u"198.18.0.9"_qs},
        {"PScanMS", u"2"_qs},
    };
    {
        test::WindowHarness first(file);
        for (const auto& [name, text] : texts) {
            auto* edit = first.find<QLineEdit>(QLatin1String(name));
            ASSERT_NE(edit, nullptr) << name;
            edit->setText(text);
        }
        first.find<QLineEdit>(u"StartIP"_qs)->setText(u"192.0.2.10"_qs);
        first.find<QLineEdit>(u"EndIP"_qs)->setText(u"40"_qs);
        first.find<QCheckBox>(u"ResolveHosts"_qs)->setChecked(true);
        first.find<QAbstractButton>(u"ScanRemotePorts"_qs)->setChecked(true);
        auto* hosts = first.find<QComboBox>(u"HostNameBox"_qs);
        hosts->clear();
        hosts->addItems({u"h1.example"_qs, u"h2.example"_qs});
        hosts->setEditText(u"h2.example"_qs);
        first.find<QComboBox>(u"QODServer"_qs)->addItem(u"qod.example"_qs);
        auto* whois = first.find<QComboBox>(u"WhoisServer"_qs);
        whois->clear();
        whois->addItem(u"whois.example"_qs);
        whois->setEditText(u"whois.example"_qs);
        auto* time = first.find<QComboBox>(u"TimeServer"_qs);
        time->clear();
        time->addItem(u"(Here) time.example"_qs);
        first.window().SelectTool(7);
        first.close();
        EXPECT_TRUE(first.prompts.messages.empty());
    }
    test::WindowHarness second(file);
    EXPECT_EQ(second.window().state().CurrentTool, u"Port Scanner"_qs);
    EXPECT_TRUE(second.find<QGroupBox>(u"UtilFrame_7"_qs)->isVisible());
    for (const auto& [name, text] : texts) {
        EXPECT_EQ(second.find<QLineEdit>(QLatin1String(name))->text(), text) << name;
    }
    EXPECT_EQ(second.find<QLineEdit>(u"StartIP"_qs)->text(), u"192.0.2.10"_qs);
    EXPECT_EQ(second.find<QLineEdit>(u"EndIP"_qs)->text(), u"40"_qs);
    EXPECT_TRUE(second.find<QCheckBox>(u"ResolveHosts"_qs)->isChecked());
    EXPECT_TRUE(second.find<QAbstractButton>(u"ScanRemotePorts"_qs)->isChecked());
    EXPECT_FALSE(second.find<QAbstractButton>(u"ScanLocalPorts"_qs)->isChecked());
    EXPECT_EQ(entries(second.find<QComboBox>(u"HostNameBox"_qs)),
              (QStringList{u"h1.example"_qs, u"h2.example"_qs}));
    EXPECT_EQ(second.find<QComboBox>(u"HostNameBox"_qs)->currentText(), u"h2.example"_qs);
    EXPECT_EQ(entries(second.find<QComboBox>(u"QODServer"_qs)), QStringList{u"qod.example"_qs});
    EXPECT_EQ(entries(second.find<QComboBox>(u"WhoisServer"_qs)), QStringList{u"whois.example"_qs});
    EXPECT_EQ(entries(second.find<QComboBox>(u"TimeServer"_qs)),
              QStringList{u"(Here) time.example"_qs});
}

TEST(SettingsMainWindowTest, HostListDialogReplacesTheListsThatAreThenStored) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"s.ini"_qs);
    {
        test::WindowHarness h(file);
        h.prompts.inputAnswers = {u" new.example "_qs};
        h.onModal = [](QDialog& dialog) {
            dialog.show();
            auto* add = dialog.findChild<QPushButton*>(u"AddHost_0"_qs);
            add->click();
            dialog.close();
            return int(QDialog::Accepted);
        };
        auto* manage = h.find<QAbstractButton>(u"ManageHostsButton"_qs);
        ASSERT_NE(manage, nullptr);
        h.clickAndSettle(manage);
        ASSERT_EQ(h.modalTitles, QStringList{u"DOD Uvazeza Vuvor - Host List Maintenance"_qs});
        EXPECT_EQ(h.find<QComboBox>(u"HostNameBox"_qs)->currentText(), u"new.example"_qs);
        h.close();
    }
    test::WindowHarness again(file);
    EXPECT_TRUE(entries(again.find<QComboBox>(u"HostNameBox"_qs)).contains(u"new.example"_qs));
}

TEST(SettingsMainWindowTest, TheHostListDialogLeavesTypedTextInEveryBox) {
    QTemporaryDir dir;
    test::WindowHarness h(dir.filePath(u"s.ini"_qs));
    auto* host = h.find<QComboBox>(u"HostNameBox"_qs);
    auto* whois = h.find<QComboBox>(u"WhoisServer"_qs);
    ASSERT_TRUE(host->isEditable());
    ASSERT_TRUE(whois->isEditable());
    host->setEditText(u"dual.example"_qs);
    whois->setEditText(u"whois.typed.example"_qs);
    const QStringList whoisEntries = entries(whois);
    h.onModal = [](QDialog& dialog) {
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return dialog.result();
    };
    h.clickAndSettle(h.find<QAbstractButton>(u"ManageHostsButton"_qs));
    ASSERT_EQ(h.modalTitles, QStringList{u"DOD Uvazeza Vuvor - Host List Maintenance"_qs});
    EXPECT_EQ(host->currentText(), u"dual.example"_qs);
    EXPECT_EQ(whois->currentText(), u"whois.typed.example"_qs);
    EXPECT_EQ(entries(whois), whoisEntries);
}

TEST(SettingsMainWindowTest, UnwritableStoreIsReportedOnceAndTheOldFileKept) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"s.ini"_qs);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Settings]\nPingTimes=9\n");
    }
    test::WindowHarness h(file);
    h.find<QLineEdit>(u"PingTimes"_qs)->setText(u"4"_qs);
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::ExeOther));
    const uid_t saved = geteuid();
    if (saved == 0) {
        ASSERT_EQ(seteuid(65534), 0);
    }
    h.close();
    if (saved == 0) {
        ASSERT_EQ(seteuid(saved), 0);
    }
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(h.window().isVisible()) << "the window still closes";
    ASSERT_EQ(h.prompts.messages.size(), 1);
    EXPECT_TRUE(h.prompts.messages[0].text.contains(u"s.ini"_qs));
    EXPECT_EQ(h.prompts.messages[0].caption, u"DOD Uvazeza Vuvor"_qs);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[Settings]\nPingTimes=9\n"));
}

}  // namespace
}  // namespace uvv
