// The clock's synchronisation as a time and date service of the test's own answers it, on a
// private session bus (run under dbus-run-session).

#include "platform/LinuxSystemFacts.h"
#include "shell/waits/Waits.h"

#include <QDBusConnection>

#include <gtest/gtest.h>

#include <unistd.h>

namespace uvv {
namespace {

// Stands in for the time-and-date service's properties.
class FakeTimeDateProperties : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.timedate1")
    Q_PROPERTY(bool NTPSynchronized READ ntpSynchronized)
    Q_PROPERTY(bool NTP READ ntp)
    Q_PROPERTY(bool CanNTP READ canNtp)
    Q_PROPERTY(QString Timezone READ timezone)

public:
    bool ntpSynchronized() const { return synchronised; }
    bool ntp() const { return enabled; }
    bool canNtp() const { return available; }
    QString timezone() const { return QStringLiteral("Europe/Berlin"); }

    bool synchronised = false;
    bool enabled = false;
    bool available = false;
};

class LinuxTimeSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus (run under dbus-run-session)";
        service = QStringLiteral("uvv.test.timesync%1").arg(::getpid());
        ASSERT_TRUE(QDBusConnection::sessionBus().registerService(service));
        ASSERT_TRUE(QDBusConnection::sessionBus().registerObject(
            QStringLiteral("/org/freedesktop/timedate1"), &fake,
            QDBusConnection::ExportAllProperties));
    }
    void TearDown() override {
        QDBusConnection::sessionBus().unregisterObject(QStringLiteral("/org/freedesktop/timedate1"));
        QDBusConnection::sessionBus().unregisterService(service);
    }
    // Asked off the UI thread, as the report asks, while the UI thread serves the fake service.
    std::optional<TimeSyncFacts> ask(const QString& name) {
        const QDBusConnection client = QDBusConnection::connectToBus(
            QDBusConnection::SessionBus, QStringLiteral("timesync-client"));
        LinuxSystemFacts facts({}, client, name);
        return *QCoro::waitFor(
            RunOffThread([&facts] { return facts.timeSynchronisation(); }, nullptr));
    }

    FakeTimeDateProperties fake;
    QString service;
};

TEST_F(LinuxTimeSyncTest, ReadsSynchronisationAndTheNetworkTimeServiceFromTheService) {
    const struct {
        bool synchronised, enabled, available;
    } cases[] = {{true, true, true}, {false, true, true}, {false, false, true}, {false, false, false}};
    for (const auto& c : cases) {
        fake.synchronised = c.synchronised;
        fake.enabled = c.enabled;
        fake.available = c.available;
        const std::optional<TimeSyncFacts> got = ask(service);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->synchronised, c.synchronised);
        EXPECT_EQ(got->ntpEnabled, c.enabled);
        EXPECT_EQ(got->ntpAvailable, c.available);
    }
}

TEST_F(LinuxTimeSyncTest, NoServiceOrNoBusGivesNothing) {
    EXPECT_FALSE(ask(QStringLiteral("uvv.test.absent")).has_value());
    LinuxSystemFacts unconnected({}, QDBusConnection(QStringLiteral("not-connected")),
                                 QStringLiteral("org.freedesktop.timedate1"));
    EXPECT_FALSE(unconnected.timeSynchronisation().has_value());
}

}  // namespace
}  // namespace uvv

#include "LinuxTimeSyncTest.moc"
