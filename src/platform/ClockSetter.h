#pragma once

#include <QDateTime>
#include <QString>

namespace uvv {

// Sets the system clock. Tests replace it with a recorder and never touch the machine's clock.
class ClockSetter {
public:
    virtual ~ClockSetter() = default;
    // Sets the clock to the UTC time given; the empty text on success, otherwise why it failed.
    virtual QString setSystemTimeUtc(const QDateTime& utc) = 0;
};

}  // namespace uvv
