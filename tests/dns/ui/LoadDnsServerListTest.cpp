#include "CannedResolver.h"
#include "support/FakeShell.h"

#include "shell/core/AppInfo.h"
#include "dns/core/DnsAddressTool.h"
#include "dns/ui/DnsPage.h"

#include <QComboBox>
#include <QMap>

#include <gtest/gtest.h>

namespace uvv {
namespace {

using test::CannedResolver;
using test::FakeShell;

QStringList entries(const QComboBox& box) {
    QStringList out;
    for (int i = 0; i < box.count(); ++i) out << box.itemText(i);
    return out;
}

TEST(LoadDnsServerList, AddsStoredServersUpToTheFirstGapAfterTheRememberedOnes) {
    struct Case {
        QStringList remembered;
        QMap<QString, QString> settings;
        QStringList expected;
    };
    // The machine's server (127.0.0.1) joins every list once, after it: the servers of today's
    // network are offered even where an earlier network's list was remembered.
    const Case cases[] = {
        // A gap in the numbering hides every later key.
        {{}, {{"DNSServer00", "198.18.0.1"}, {"DNSServer02", "198.18.0.3"}}, {"198.18.0.1", "127.0.0.1"}},
        {{},
         {{"DNSServer00", " 198.18.0.1 "}, {"DNSServer01", "ns.example.test"}},
         {"198.18.0.1", "ns.example.test", "127.0.0.1"}},
        // Stored servers follow the remembered list, without a duplicate check.
        {{"198.18.0.9", "198.18.0.1"},
         {{"DNSServer00", "198.18.0.1"}},
         {"198.18.0.9", "198.18.0.1", "198.18.0.1", "127.0.0.1"}},
        // A blank value counts as the end.
        {{}, {{"DNSServer00", "   "}, {"DNSServer01", "198.18.0.2"}}, {"127.0.0.1"}},
        // The machine's server is listed once, where the user's list already has it.
        {{"127.0.0.1", "198.18.0.9"}, {}, {"127.0.0.1", "198.18.0.9"}},
    };
    for (const Case& c : cases) {
        FakeShell shell;
        CannedResolver resolver;
        resolver.systemServers = {DnsAddressTool::TextToAddress("127.0.0.1")};
        QComboBox box;
        box.setEditable(true);
        box.addItems(c.remembered);
        box.setEditText(QStringLiteral("last used"));
        QStringList keysRead;
        LoadDnsServerList(shell, &box, [&](const QString& key) {
            keysRead << key;
            return c.settings.value(key);
        }, resolver);
        EXPECT_EQ(entries(box), c.expected);
        EXPECT_EQ(box.currentIndex(), 0);
        EXPECT_EQ(box.currentText(), c.expected.first());
        EXPECT_EQ(shell.statusTexts, QStringList{QStringLiteral("Loading DNS Server Values")});
        EXPECT_TRUE(shell.prompts.messages.isEmpty());
        EXPECT_EQ(keysRead.first(), QStringLiteral("DNSServer00"));
    }
}

TEST(LoadDnsServerList, ReadsAtMostTwentyOneKeys) {
    FakeShell shell;
    CannedResolver resolver;
    QComboBox box;
    QStringList keysRead;
    LoadDnsServerList(shell, &box, [&](const QString& key) {
        keysRead << key;
        return QStringLiteral("198.18.1.%1").arg(keysRead.size());
    }, resolver);
    EXPECT_EQ(box.count(), 21);
    EXPECT_EQ(keysRead.last(), QStringLiteral("DNSServer20"));
}

TEST(LoadDnsServerList, FallsBackToTheMachinesServersInOrderThenToTheMessage) {
    FakeShell shell;
    CannedResolver resolver;
    // IPv6 servers are listed as text like any other: RFC 5952, a link-local one with its zone.
    resolver.systemServers = {DnsAddressTool::TextToAddress("198.18.0.7"),
                              DnsAddressTool::TextToAddress("127.0.0.53"),
                              DnsAddressTool::TextToAddress("fd00:0:0::53"),
                              DnsAddressTool::TextToAddress("fe80::1%lo")};
    QComboBox box;
    LoadDnsServerList(shell, &box, [](const QString&) { return QString(); }, resolver);
    EXPECT_EQ(entries(box), (QStringList{"198.18.0.7", "127.0.0.53", "fd00::53", "fe80::1%lo"}));
    EXPECT_EQ(box.currentText(), QStringLiteral("198.18.0.7"));

    FakeShell emptyShell;
    CannedResolver none;
    QComboBox emptyBox;
    emptyBox.setEditable(true);
    LoadDnsServerList(emptyShell, &emptyBox, [](const QString&) { return QString(); }, none);
    EXPECT_EQ(emptyBox.count(), 0);
    ASSERT_EQ(emptyShell.prompts.messages.size(), 1);
    EXPECT_EQ(emptyShell.prompts.messages[0].text,
              QStringLiteral("No DNS Servers could Be Found! Please Supply One."));
    EXPECT_EQ(emptyShell.prompts.messages[0].icon, MessageIcon::Critical);
    EXPECT_EQ(emptyShell.prompts.messages[0].caption, kAppTitle);
}

}  // namespace
}  // namespace uvv
