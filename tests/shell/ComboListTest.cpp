// Remembered lists: what a tool adds, and how the lists are stored and restored.
#include "shell/core/SettingsStore.h"
#include "shell/ui/ComboLists.h"

#include <QComboBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace uvv {
namespace {

QStringList entries(const QComboBox& box) {
    QStringList list;
    for (int i = 0; i < box.count(); ++i) list << box.itemText(i);
    return list;
}

std::unique_ptr<QComboBox> editableBox(const QStringList& items, const QString& text) {
    auto box = std::make_unique<QComboBox>();
    box->setEditable(true);
    box->addItems(items);
    box->setEditText(text);
    return box;
}

TEST(ComboListTest, AddToComboListAddsOnlyNewTrimmedNames) {
    const QStringList listed = {u"alpha.example"_qs, u"Beta.Example"_qs};
    const struct {
        QString typed;
        QStringList expected;
    } cases[] = {
        {u"ALPHA.EXAMPLE"_qs, listed},
        {u"  beta.example  "_qs, listed},
        {u""_qs, listed},
        {u"   "_qs, listed},
        {u" gamma.example "_qs, listed + QStringList{u"gamma.example"_qs}},
        {u"alpha.example.org"_qs, listed + QStringList{u"alpha.example.org"_qs}},
    };
    for (const auto& c : cases) {
        auto box = editableBox(listed, c.typed);
        AddToComboList(box.get());
        EXPECT_EQ(entries(*box), c.expected) << c.typed.toStdString();
        EXPECT_EQ(box->currentText(), c.typed) << "the typed text stays";
    }
}

TEST(ComboListTest, AddToAnEmptyListKeepsTheTypedText) {
    auto box = editableBox({}, u"  first.example "_qs);
    AddToComboList(box.get());
    EXPECT_EQ(entries(*box), QStringList{u"first.example"_qs});
    EXPECT_EQ(box->currentText(), u"  first.example "_qs);
    AddToComboList(nullptr);  // no box, no harm
}

TEST(ComboListTest, BlankEntriesLeaveGapsAndReloadInOrder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"s.ini"_qs);
    {
        auto box = editableBox({u"one.example"_qs, u"   "_qs, u"three.example"_qs},
                               u"  three.example  "_qs);
        SettingsStore store(path);
        SaveComboList(box.get(), store, u"Host"_qs);
        ASSERT_EQ(store.flush(), QString());
    }
    SettingsStore store(path);
    EXPECT_TRUE(store.contains(u"HostServers"_qs, u"HostServer00"_qs));
    EXPECT_FALSE(store.contains(u"HostServers"_qs, u"HostServer01"_qs));
    EXPECT_TRUE(store.contains(u"HostServers"_qs, u"HostServer02"_qs));
    EXPECT_EQ(store.read(u"HostServers"_qs, u"LastHostServer"_qs, QString()), u"three.example"_qs);
    auto box = editableBox({}, QString());
    LoadComboList(box.get(), store, u"Host"_qs, u"unused"_qs);
    EXPECT_EQ(entries(*box), (QStringList{u"one.example"_qs, u"three.example"_qs}));
    EXPECT_EQ(box->currentText(), u"three.example"_qs);
}

TEST(ComboListTest, OnlyTheFirstHundredEntriesSurviveARestart) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"s.ini"_qs);
    QStringList many;
    for (int i = 0; i < 101; ++i) many << QStringLiteral("host%1.example").arg(i);
    {
        auto box = editableBox(many, QString());
        SettingsStore store(path);
        SaveComboList(box.get(), store, u"Time"_qs);
        EXPECT_TRUE(store.contains(u"TimeServers"_qs, u"TimeServer100"_qs));
        EXPECT_TRUE(store.contains(u"TimeServers"_qs, u"TimeServer05"_qs));
        ASSERT_EQ(store.flush(), QString());
    }
    SettingsStore store(path);
    auto box = editableBox({}, QString());
    LoadComboList(box.get(), store, u"Time"_qs, QString());
    EXPECT_EQ(entries(*box), many.mid(0, 100));
}

TEST(ComboListTest, SavingReplacesTheWholeStoredList) {
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"s.ini"_qs));
    auto longList = editableBox({u"a"_qs, u"b"_qs, u"c"_qs}, u"a"_qs);
    SaveComboList(longList.get(), store, u"QOD"_qs);
    auto shortList = editableBox({u"z"_qs}, u"z"_qs);
    SaveComboList(shortList.get(), store, u"QOD"_qs);
    auto box = editableBox({}, QString());
    LoadComboList(box.get(), store, u"QOD"_qs, QString());
    EXPECT_EQ(entries(*box), QStringList{u"z"_qs});
}

TEST(ComboListTest, LoadSkipsBlankAndDuplicateEntriesAndKeepsTheirStoredForm) {
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"s.ini"_qs));
    store.write(u"DNSServers"_qs, u"DNSServer00"_qs, u" ns1.example "_qs);
    store.write(u"DNSServers"_qs, u"DNSServer01"_qs, u"NS1.EXAMPLE"_qs);
    store.write(u"DNSServers"_qs, u"DNSServer03"_qs, u"  "_qs);
    store.write(u"DNSServers"_qs, u"DNSServer07"_qs, u"ns2.example"_qs);
    auto box = editableBox({}, QString());
    LoadComboList(box.get(), store, u"DNS"_qs, u"default.example"_qs);
    EXPECT_EQ(entries(*box), (QStringList{u" ns1.example "_qs, u"ns2.example"_qs}));
    EXPECT_EQ(box->currentText(), u"default.example"_qs) << "no Last key: the default";

    store.write(u"DNSServers"_qs, u"LastDNSServer"_qs, QString());
    auto again = editableBox({}, QString());
    LoadComboList(again.get(), store, u"DNS"_qs, u"default.example"_qs);
    EXPECT_EQ(again->currentText(), QString()) << "an empty stored text is not the default";
}

TEST(ComboListTest, HostileEntriesComeBackExactly) {
    const QStringList hostile = {
        u"a,b"_qs,        u"x=y"_qs,       u"[HostServers]"_qs, u"back\\slash"_qs,
        u"\"quoted\""_qs, u" padded "_qs,  u"@at"_qs,           u"Ærø.example"_qs,
        u"semi;colon"_qs, u"a, b, c"_qs,
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(u"s.ini"_qs);
    {
        auto box = editableBox(hostile, u"a,b"_qs);
        SettingsStore store(path);
        SaveComboList(box.get(), store, u"Whois"_qs);
        ASSERT_EQ(store.flush(), QString());
    }
    SettingsStore store(path);
    auto box = editableBox({}, QString());
    LoadComboList(box.get(), store, u"Whois"_qs, QString());
    EXPECT_EQ(entries(*box), hostile);
    EXPECT_EQ(box->currentText(), u"a,b"_qs);
}

}  // namespace
}  // namespace uvv
