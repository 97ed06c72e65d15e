// Setting the clock through a time service on a bus of the test's own (run under
// dbus-run-session), and the system call's refusal for want of privilege. The machine's clock is
// never changed: the service is the test's object, and the system call runs without the right.

#include "platform/LinuxClockSetter.h"
#include "shell/waits/Waits.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace uvv {
namespace {

// Stands in for the time-and-date service: records each SetTime and answers with a refusal
// when one is set.
class FakeTimeDate : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.timedate1")

public:
    struct Call {
        qlonglong usec;
        bool relative;
        bool interactive;
        bool authorisationAllowed;
    };
    QList<Call> calls;
    QString refusal;

public slots:
    void SetTime(qlonglong usec, bool relative, bool interactive) {
        calls.append({usec, relative, interactive, message().isInteractiveAuthorizationAllowed()});
        if (!refusal.isEmpty())
            sendErrorReply(QStringLiteral("org.freedesktop.timedate1.AutomaticTimeSyncEnabled"), refusal);
    }
};

class LinuxClockSetterTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus (run under dbus-run-session)";
        service = QStringLiteral("uvv.test.timedate%1").arg(::getpid());
        ASSERT_TRUE(QDBusConnection::sessionBus().registerService(service));
        ASSERT_TRUE(QDBusConnection::sessionBus().registerObject(
            QStringLiteral("/org/freedesktop/timedate1"), &fake, QDBusConnection::ExportAllSlots));
    }
    void TearDown() override {
        QDBusConnection::sessionBus().unregisterObject(QStringLiteral("/org/freedesktop/timedate1"));
        QDBusConnection::sessionBus().unregisterService(service);
    }
    // The setter on a connection of its own, called off the UI thread as the page calls it, so
    // that the call really crosses the bus while the UI thread serves the fake service.
    QString setThroughBus(const QDateTime& when, const QString& name) {
        const QDBusConnection client =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("clock-client"));
        LinuxClockSetter setter(client, name, false);
        return *QCoro::waitFor(
            RunOffThread([&setter, when] { return setter.setSystemTimeUtc(when); }, nullptr));
    }

    FakeTimeDate fake;
    QString service;
};

TEST_F(LinuxClockSetterTest, SetsTheTimeThroughTheServiceWithAuthorisationAllowed) {
    const QDateTime when(QDate(2026, 12, 13), QTime(4, 5, 9), Qt::UTC);
    EXPECT_EQ(setThroughBus(when, service), QString());
    ASSERT_EQ(fake.calls.size(), 1);
    EXPECT_EQ(fake.calls[0].usec, when.toMSecsSinceEpoch() * 1000);
    EXPECT_FALSE(fake.calls[0].relative);
    EXPECT_TRUE(fake.calls[0].interactive);
    EXPECT_TRUE(fake.calls[0].authorisationAllowed);
}

TEST_F(LinuxClockSetterTest, ReportsTheServicesRefusalInItsOwnWords) {
    fake.refusal = QStringLiteral("Automatic time synchronization is enabled");
    EXPECT_EQ(setThroughBus(QDateTime::currentDateTimeUtc(), service),
              QStringLiteral("Automatic time synchronization is enabled"));
    // Without the fall-back, a service that is not there is a refusal too, never success.
    EXPECT_FALSE(setThroughBus(QDateTime::currentDateTimeUtc(), QStringLiteral("uvv.test.absent")).isEmpty());
}

// With no time service, the system call is refused to a process without CAP_SYS_TIME. As root,
// a child process gives up root first, and checks it did, before it asks.
TEST(LinuxClockSetterFallbackTest, SystemCallRefusedWithoutPrivilege) {
    LinuxClockSetter setter(QDBusConnection(QStringLiteral("not-connected")), QStringLiteral("absent"), true);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (::geteuid() != 0) {
        EXPECT_EQ(setter.setSystemTimeUtc(now), QStringLiteral("Operation not permitted"));
        return;
    }
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(out[0]);
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0 ||
            ::geteuid() == 0)
            ::_exit(2);
        const QByteArray answer = setter.setSystemTimeUtc(now).toUtf8();
        (void)!::write(out[1], answer.constData(), static_cast<size_t>(answer.size()));
        ::_exit(0);
    }
    ::close(out[1]);
    QByteArray answer;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(answer, QByteArray("Operation not permitted"));
}

}  // namespace
}  // namespace uvv

#include "LinuxClockSetterTest.moc"
