#include "net/core/CommonWinsock.h"
#include "net/core/DNSFunctions.h"
#include "support/FakeShell.h"

#include "shell/core/AppInfo.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

namespace uvv {
namespace {

using test::FakeShell;
using test::ShownMessage;
using test::TableNameResolver;

const QString kInvalidIp = QStringLiteral("String Passed Is An Invalid IP.");
const QString kNoName = QStringLiteral("Could Not Resolve Hostname Using The IP Address.");

class NameResolution : public ::testing::Test {
protected:
    void SetUp() override {
        shell.platform().resolver = &resolver;
        resolver.addHost(QStringLiteral("multi.test"), {{198, 18, 0, 7}, {198, 18, 0, 8}});
        resolver.addHost(QStringLiteral("single.test"), {{10, 0, 0, 1}});
        resolver.addName({198, 18, 0, 7}, QStringLiteral("multi.test"));
        resolver.addName({198, 18, 0, 9}, QString());  // an entry without a name
        resolver.addName({198, 18, 0, 10}, QStringLiteral("cut.test") + QChar(u'\0') + "tail");
        startsBefore = SocketsStartCount();
    }
    void TearDown() override {
        // Every start made by the operation under test has been released.
        EXPECT_EQ(SocketsStartCount(), startsBefore);
    }

    FakeShell shell;
    TableNameResolver resolver;
    int startsBefore = 0;
};

TEST(InetAddr, FollowsTheCLibraryRulesAndRejectsAllOnes) {
    struct Case {
        const char* text;
        const char* expected;  // nullptr: not an address
    };
    const Case cases[] = {
        {"10.0.0.1", "10.0.0.1"},
        {"10.1", "10.0.0.1"},
        {"0x0a.0.0.1", "10.0.0.1"},
        {"012.0.0.1", "10.0.0.1"},
        {"198.18.0.7 trailing", "198.18.0.7"},
        {"255.255.255.255", nullptr},
        {"", nullptr},
        {"host.example", nullptr},
        {"10.0.0.256", nullptr},
        {"1.2.3.4.5", nullptr},
    };
    for (const Case& c : cases) {
        const std::uint32_t value = InetAddr(QString::fromLatin1(c.text));
        if (c.expected == nullptr) {
            EXPECT_EQ(value, kInvalidAddress) << c.text;
        } else {
            EXPECT_EQ(value, ::inet_addr(c.expected)) << c.text;
        }
    }
    EXPECT_EQ(InetAddr(QStringLiteral("10.0.0.1") + QChar(u'\0') + "junk"), ::inet_addr("10.0.0.1"));
}

TEST(IPBytesToText, WritesEachByteFirstFirstWithoutLeadingZeros) {
    EXPECT_EQ(IPBytesToText(Ipv4Bytes{0x0A, 0x00, 0x00, 0x01}), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(IPBytesToText(Ipv4Bytes{255, 0, 9, 200}), QStringLiteral("255.0.9.200"));
    EXPECT_EQ(IPBytesToText(::inet_addr("198.18.3.2")), QStringLiteral("198.18.3.2"));
}

TEST_F(NameResolution, ForwardLookupGivesTheFirstAddressOrEmptyText) {
    EXPECT_EQ(QCoro::waitFor(GetIPFromHostName(shell, QStringLiteral("multi.test"))), QStringLiteral("198.18.0.7"));
    EXPECT_EQ(QCoro::waitFor(GetIPFromHostName(shell, QStringLiteral("single.test"))), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(QCoro::waitFor(GetIPFromHostName(shell, QStringLiteral("10.0.0.1"))), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(QCoro::waitFor(GetIPFromHostName(shell, QStringLiteral("nowhere.test"))), QString());
    EXPECT_EQ(QCoro::waitFor(GetIPFromHostName(shell, QString())), QString());
    EXPECT_TRUE(shell.prompts.messages.isEmpty());
}

TEST_F(NameResolution, ReverseLookupResultsAndMessages) {
    struct Case {
        const char* address;
        QString name;
        const QString* message;  // nullptr: no message
        MessageIcon icon;
    };
    const Case cases[] = {
        {"198.18.0.7", QStringLiteral("multi.test"), nullptr, MessageIcon::None},
        {"198.18.0.9", QString(), nullptr, MessageIcon::None},
        {"198.18.0.10", QStringLiteral("cut.test"), nullptr, MessageIcon::None},
        {"198.18.0.99", QString(), &kNoName, MessageIcon::Information},
        {"255.255.255.255", QString(), &kInvalidIp, MessageIcon::Critical},
        {"", QString(), &kInvalidIp, MessageIcon::Critical},
        {"not.an.address", QString(), &kInvalidIp, MessageIcon::Critical},
    };
    for (const Case& c : cases) {
        shell.prompts.messages.clear();
        const int ticksBefore = shell.ticks;
        EXPECT_EQ(QCoro::waitFor(GetHostNameFromIP(shell, QString::fromLatin1(c.address))), c.name) << c.address;
        EXPECT_GE(shell.ticks - ticksBefore, 2) << c.address;
        if (c.message == nullptr) {
            EXPECT_TRUE(shell.prompts.messages.isEmpty()) << c.address;
        } else {
            ASSERT_EQ(shell.prompts.messages.size(), 1) << c.address;
            EXPECT_EQ(shell.prompts.messages[0], (ShownMessage{*c.message, c.icon, kAppTitle}))
                << c.address;
        }
        EXPECT_EQ(SocketsStartCount(), startsBefore) << c.address;
    }
}

TEST_F(NameResolution, QuietReverseLookupNeverShowsAMessage) {
    struct Case {
        const char* address;
        QString name;
    };
    const Case cases[] = {
        {"198.18.0.7", QStringLiteral("multi.test")},
        {"198.18.0.9", QString()},
        {"198.18.0.99", QStringLiteral("Not Found")},
        {"255.255.255.255", QStringLiteral("Not Found")},
        {"", QStringLiteral("Not Found")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QCoro::waitFor(LookupHostName(shell, QString::fromLatin1(c.address))), c.name) << c.address;
        EXPECT_EQ(SocketsStartCount(), startsBefore) << c.address;
    }
    EXPECT_TRUE(shell.prompts.messages.isEmpty());
}

TEST_F(NameResolution, InvalidTextsAreNeverSentToTheReverseResolver) {
    QCoro::waitFor(GetHostNameFromIP(shell, QStringLiteral("255.255.255.255")));
    QCoro::waitFor(LookupHostName(shell, QString()));
    EXPECT_TRUE(resolver.reverseLookups().isEmpty());
}

TEST_F(NameResolution, HostAddressTakesDottedTextAsItIsAndFallsBackToTheResolver) {
    EXPECT_EQ(QCoro::waitFor(GetHostAddress(shell, QStringLiteral("10.0.0.1"))),
              QHostAddress(QStringLiteral("10.0.0.1")));
    EXPECT_EQ(QCoro::waitFor(GetHostAddress(shell, QStringLiteral("[2001:db8::1]"))),
              QHostAddress(QStringLiteral("2001:db8::1")));
    EXPECT_TRUE(resolver.forwardLookups().isEmpty());  // an address literal is never looked up
    EXPECT_EQ(QCoro::waitFor(GetHostAddress(shell, QStringLiteral("multi.test"))),
              QHostAddress(QStringLiteral("198.18.0.7")));
    EXPECT_EQ(QCoro::waitFor(GetHostAddress(shell, QStringLiteral("nowhere.test"))), std::nullopt);
    // All ones is not an address, so the text goes to the resolver, whose answer is no address
    // either.
    const qsizetype before = resolver.forwardLookups().size();
    EXPECT_EQ(QCoro::waitFor(GetHostAddress(shell, QStringLiteral("255.255.255.255"))), std::nullopt);
    EXPECT_EQ(resolver.forwardLookups().size(), before + 1);
    EXPECT_TRUE(shell.prompts.messages.isEmpty());
}

TEST(SocketService, StartsAreCountedAndAnUnmatchedReleaseIsReported) {
    FakeShell shell;
    const int before = SocketsStartCount();
    ASSERT_TRUE(SocketsStartup());
    EXPECT_EQ(SocketsStartCount(), before + 1);
    SocketsCleanup(shell);
    EXPECT_EQ(SocketsStartCount(), before);
    EXPECT_TRUE(shell.prompts.messages.isEmpty());
    if (before == 0) {
        SocketsCleanup(shell);
        ASSERT_EQ(shell.prompts.messages.size(), 1);
        EXPECT_EQ(shell.prompts.messages[0],
                  (ShownMessage{QStringLiteral("Windows Sockets Error Occurred In Cleanup."),
                                   MessageIcon::Information, kAppTitle}));
        EXPECT_EQ(SocketsStartCount(), 0);
    }
}

}  // namespace
}  // namespace uvv
