#include "platform/LinuxClockSetter.h"

#include <QDBusError>
#include <QDBusMessage>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace uvv {

namespace {

// Long enough for the user to type a password in the authorisation dialog.
constexpr int kCallTimeoutMs = 120000;

bool serviceMissing(const QDBusError& error) {
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoServer:
    case QDBusError::Disconnected:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
        return true;
    default:
        return false;
    }
}

}  // namespace

LinuxClockSetter::LinuxClockSetter()
    : LinuxClockSetter(QDBusConnection::systemBus(), QStringLiteral("org.freedesktop.timedate1"),
                       true) {}

LinuxClockSetter::LinuxClockSetter(const QDBusConnection& bus, QString service,
                                   bool fallBackToSystemCall)
    : bus_(bus), service_(std::move(service)), fallBack_(fallBackToSystemCall) {}

QString LinuxClockSetter::setSystemTimeUtc(const QDateTime& utc) {
    const qint64 usec = utc.toMSecsSinceEpoch() * 1000;
    if (bus_.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            service_, QStringLiteral("/org/freedesktop/timedate1"),
            QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("SetTime"));
        call << qlonglong(usec) << false << true;  // absolute time, interactive authorisation
        call.setInteractiveAuthorizationAllowed(true);
        const QDBusMessage reply = bus_.call(call, QDBus::Block, kCallTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage) return QString();
        const QDBusError error(reply);
        if (!serviceMissing(error) || !fallBack_) {
            const QString words = error.message().isEmpty() ? error.name() : error.message();
            return words.isEmpty() ? QStringLiteral("The time service gave no answer.") : words;
        }
    } else if (!fallBack_) {
        return QStringLiteral("The time service cannot be reached.");
    }
    // No time service: the system call, allowed only with CAP_SYS_TIME.
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(utc.toSecsSinceEpoch());
    ts.tv_nsec = 0;
    if (::clock_settime(CLOCK_REALTIME, &ts) != 0) return QString::fromLocal8Bit(std::strerror(errno));
    return QString();
}

}  // namespace uvv
