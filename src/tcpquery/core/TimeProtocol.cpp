#include "tcpquery/core/TimeProtocol.h"

#include "shell/core/LocaleTexts.h"

#include <cmath>

namespace uvv {

namespace {

constexpr std::int64_t kEra = std::int64_t(1) << 32;

std::int64_t roundHalfEven(double value) {
    return static_cast<std::int64_t>(std::nearbyint(value));  // the default rounding mode
}

}  // namespace

std::optional<QDateTime> DecodeTimeValue(const QByteArray& reply, double timeDelay,
                                         const QDateTime& machineNow) {
    if (reply.size() != 4) return std::nullopt;
    std::int64_t v = 0;
    for (const char c : reply) v = (v << 8) | static_cast<std::uint8_t>(c);
    // The era whose reading lies nearest the machine's clock: the count wraps on 2036-02-07.
    const std::int64_t now = machineNow.toSecsSinceEpoch() + kTimeProtocolToUnix;
    const std::int64_t offset = now - v + kEra / 2;
    const std::int64_t era = offset >= 0 ? offset / kEra : -((-offset + kEra - 1) / kEra);
    const std::int64_t since1900 = v + era * kEra;
    const std::int64_t unixSeconds = since1900 - kTimeProtocolToUnix + roundHalfEven(timeDelay);
    return QDateTime::fromSecsSinceEpoch(unixSeconds, Qt::UTC);
}

namespace {

// The locale's short date format with its year written in full.
QString fullYearDateFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy"))) format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

}  // namespace

QString TimeValueText(const QDateTime& utc, const QLocale& locale) {
    const QDate date = utc.date();
    const QString dateText = locale.toString(date, fullYearDateFormat(locale)).trimmed();
    if (utc.time() == QTime(0, 0)) return dateText;
    return dateText + QLatin1Char(' ') + TimeWithSecondsText(utc.time(), locale);
}

std::optional<QDateTime> ReadTimeValueText(const QString& text, const QLocale& locale) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    const QString dateFormat = fullYearDateFormat(locale);
    // The date alone means midnight; otherwise the time follows the date after one blank.
    const QDate dateOnly = locale.toDate(trimmed, dateFormat);
    if (dateOnly.isValid()) return QDateTime(dateOnly, QTime(0, 0), Qt::UTC);
    for (qsizetype blank = trimmed.indexOf(QLatin1Char(' ')); blank > 0;
         blank = trimmed.indexOf(QLatin1Char(' '), blank + 1)) {
        const QDate date = locale.toDate(trimmed.left(blank), dateFormat);
        if (!date.isValid()) continue;
        const QString timeText = trimmed.mid(blank + 1);
        const QTime time = locale.toTime(timeText, TimeWithSecondsFormat(locale));
        if (time.isValid()) return QDateTime(date, time, Qt::UTC);
    }
    return std::nullopt;
}

QDateTime ClockSettingTime(const QDateTime& decoded, std::chrono::nanoseconds sinceReply) {
    const auto passed = std::chrono::round<std::chrono::milliseconds>(sinceReply).count();
    return decoded.addMSecs(passed > 0 ? passed : 0);
}

}  // namespace uvv
