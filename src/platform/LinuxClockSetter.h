#pragma once

#include "platform/ClockSetter.h"

#include <QDBusConnection>
#include <QString>

namespace uvv {

// Sets the clock through the time-and-date service on the bus (org.freedesktop.timedate1
// SetTime, which may ask the user for a password), or, where no such service answers, with
// clock_settime, which needs CAP_SYS_TIME. A refusal comes back in the refuser's words.
class LinuxClockSetter : public ClockSetter {
public:
    // The system bus and the standard service name; tests give a bus and a name of their own.
    LinuxClockSetter();
    LinuxClockSetter(const QDBusConnection& bus, QString service, bool fallBackToSystemCall);

    QString setSystemTimeUtc(const QDateTime& utc) override;

private:
    QDBusConnection bus_;
    QString service_;
    bool fallBack_;
};

}  // namespace uvv
