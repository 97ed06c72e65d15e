#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

namespace uvv {

// Seconds from the time protocol's epoch (1900-01-01 00:00:00 UTC) to the Unix epoch.
inline constexpr std::int64_t kTimeProtocolToUnix = 2208988800LL;

// The instant of a time-protocol reply (exactly four bytes, a big-endian count of seconds since
// 1900 that wraps every 2^32 seconds), read in the wrap era nearest `machineNow`, plus the delay
// correction (half the time the connection stayed open) rounded half to even. Nothing when the
// reply is not four bytes long.
std::optional<QDateTime> DecodeTimeValue(const QByteArray& reply, double timeDelay,
                                         const QDateTime& machineNow);

// The text shown for a decoded UTC time: the locale's short date with a four-digit year, and its
// time with seconds; a time of exactly 00:00:00 shows the date alone.
QString TimeValueText(const QDateTime& utc, const QLocale& locale = QLocale());

// Reads a text of the form TimeValueText writes back as a UTC date-time; nothing when it is not
// one.
std::optional<QDateTime> ReadTimeValueText(const QString& text, const QLocale& locale = QLocale());

// The time to set the clock to: the decoded time plus what has passed on a monotonic clock since
// the reply arrived, to the millisecond (a negative span, which a monotonic clock never gives,
// counts as none).
QDateTime ClockSettingTime(const QDateTime& decoded, std::chrono::nanoseconds sinceReply);

}  // namespace uvv
