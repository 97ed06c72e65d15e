#include "RecordTexts.h"

#include "DnsAddressTool.h"
#include "RecordPresentation.h"

#include "platform/Addresses.h"

#include <QLocale>
#include <QStringList>

#include <cmath>
#include <cstdlib>

namespace uvv {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The user's locale for decimal separators, without digit grouping.
QLocale numberLocale() {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

// Single-precision value in its shortest form of at most 7 significant digits.
QString singleText(float value) {
    return numberLocale().toString(static_cast<double>(value), 'g', 7);
}

// Days, hours, minutes and seconds of a signed count, each part truncated toward zero. Wider than
// TtlText's argument so that 32-bit unsigned SOA timers above 2^31 keep their true value.
QString durationText(std::int64_t seconds) {
    const std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    const std::int64_t hours = rest / 3600;
    rest %= 3600;
    const std::int64_t minutes = rest / 60;
    const std::int64_t secs = rest % 60;
    QStringList parts;
    if (days != 0) parts << QString::number(days) + QLatin1Char('d');
    if (hours != 0) parts << QString::number(hours) + QLatin1Char('h');
    if (minutes != 0) parts << QString::number(minutes) + QLatin1Char('m');
    if (secs != 0) parts << QString::number(secs) + QLatin1Char('s');
    return parts.join(QLatin1Char(' '));
}

QString timerLine(const char* label, std::uint32_t value) {
    return QString::fromLatin1(label) + QString::number(value) + QStringLiteral(" (") +
           durationText(value) + QLatin1Char(')');
}

// Windows-1252 characters of the bytes 0x80..0x9F; the five bytes it leaves undefined map to the
// control characters of the same value, as Windows does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QChar cp1252(std::uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) return QChar(kCp1252High[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

QString locLines(const DnsRecord& r) {
    const QString plusMinus = QStringLiteral("\u00B1");
    QStringList lines;
    lines << QStringLiteral("version: ") + QString::number(r.Version);
    lines << QStringLiteral("size: ") + singleText(LocSizeMeters(r.Size)) + QLatin1Char('m');
    lines << QStringLiteral("horzpre: ") + plusMinus + singleText(LocSizeMeters(r.HorzPre) / 2.0f) +
                 QLatin1Char('m');
    lines << QStringLiteral("vertpre: ") + plusMinus + singleText(LocSizeMeters(r.VertPre) / 2.0f) +
                 QLatin1Char('m');
    lines << QStringLiteral("latitude: ") + LocCoordinateText(r.Latitude, true);
    lines << QStringLiteral("longitude: ") + LocCoordinateText(r.Longitude, false);
    lines << QStringLiteral("altitude: ") + LocAltitudeText(r.Altitude) + QLatin1Char('m');
    return lines.join(kCrLf);
}

}  // namespace

QString TtlText(std::int32_t seconds) { return durationText(seconds); }

QString HexDumpText(const QByteArray& bytes) {
    QString out;
    QString hex;
    QString chars;
    int inRow = 0;
    for (char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        hex += QStringLiteral("%1 ").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
        chars += byte >= 32 ? cp1252(byte) : QLatin1Char('.');
        if (++inRow == 8) {
            out += hex + QLatin1Char(' ') + chars + kCrLf;
            hex.clear();
            chars.clear();
            inRow = 0;
        }
    }
    out += hex.leftJustified(25, QLatin1Char(' ')) + chars;
    return out;
}

float LocSizeMeters(std::uint8_t encoded) {
    const int mantissa = encoded >> 4;
    const int exponent = encoded & 0x0F;
    return static_cast<float>(mantissa * std::pow(10.0, exponent) / 100.0);
}

QString LocCoordinateText(std::int32_t raw, bool latitude) {
    const std::int64_t offset = raw > 0 ? std::int64_t{raw} - 2147483648LL
                                        : std::int64_t{raw} + 2147483648LL;
    const bool negative = offset < 0;
    const std::int64_t v = negative ? -offset : offset;
    const std::int64_t degrees = v / 3600000;
    const std::int64_t rest = v - degrees * 3600000;
    const std::int64_t minutes = rest / 60000;
    const float seconds = static_cast<float>(rest - minutes * 60000) / 1000.0f;
    const QChar letter = latitude ? (negative ? QLatin1Char('S') : QLatin1Char('N'))
                                  : (negative ? QLatin1Char('W') : QLatin1Char('E'));
    return QString::number(degrees) + QStringLiteral("\u00BA ") + QString::number(minutes) +
           QStringLiteral("' ") + numberLocale().toString(static_cast<double>(seconds), 'f', 3) +
           QStringLiteral("\" ") + letter;
}

QString LocAltitudeText(std::int32_t raw) {
    // The field is an unsigned count of centimetres from 100000 m below the reference level;
    // reading its bits unsigned keeps altitudes above 21474 km right.
    const double metres = (static_cast<double>(static_cast<std::uint32_t>(raw)) - 10000000.0) / 100.0;
    return numberLocale().toString(metres, 'f', QLocale::FloatingPointShortest);
}

namespace {

// The types whose data text is their own layout rather than the presentation format.
bool hasOwnLayout(int type) {
    switch (type) {
    case 1: case 2: case 5: case 6: case 12: case 13: case 15: case 16: case 17: case 28: case 29:
        return true;
    default: return false;
    }
}

// The data of a type without a layout of its own, field by field; the hex dump when it does not
// decode, RFC 3597's text for a type the table does not list.
QStringList presentationLines(const DnsRecord& r) {
    if (TypeMnemonic(r.Type).isEmpty()) return {GenericDataText(r.Data)};
    const std::optional<QStringList> fields = PresentationFields(r.Type, r.Data);
    if (!fields) return {HexDumpText(r.Data)};
    if (fields->isEmpty()) return {GenericDataText(r.Data)};
    return *fields;
}

}  // namespace

QString RecordDetailText(const DnsRecord& r) {
    if (r.Class != 1 || hasOwnLayout(r.Type)) return RecordDataText(r);
    return presentationLines(r).join(kCrLf);
}

QString RecordDataText(const DnsRecord& r) {
    if (r.Class != 1) return HexDumpText(r.Data);
    if (!hasOwnLayout(r.Type)) return presentationLines(r).join(u' ');
    switch (r.Type) {
    case 1: return r.addr.isNull() ? HexDumpText(r.Data) : DnsAddressTool::AddressToText(r.addr);
    case 2: return r.server;
    case 5: return r.CName;
    case 6:
        return QStringList{QStringLiteral("server: ") + r.server,
                           QStringLiteral("email: ") + r.EMail,
                           QStringLiteral("serial: ") + QString::number(r.Serial),
                           timerLine("refresh: ", r.Refresh),
                           timerLine("retry: ", r.Retry),
                           timerLine("expire: ", r.Expire),
                           timerLine("min ttl: ", r.MinTtl)}
            .join(kCrLf);
    case 12: return r.Pointer;
    case 13: return QStringLiteral("cpu: ") + r.Cpu + kCrLf + QStringLiteral("os: ") + r.Os + kCrLf;
    case 15:
        return QStringLiteral("preference: ") + QString::number(r.Preference) + kCrLf +
               QStringLiteral("exchange: ") + r.Exchange;
    case 16: return r.String;
    case 17:
        return QStringLiteral("email: ") + r.EMail + kCrLf + QStringLiteral("txt domain: ") +
               r.TxtDomain;
    case 28:
        // RFC 5952 text; data of another length than an address's keeps its dump.
        return r.Data.size() == 16 ? AddressText(QHostAddress(reinterpret_cast<const quint8*>(
                                         r.Data.constData())))
                                   : HexDumpText(r.Data);
    case 29: return locLines(r);
    default: return HexDumpText(r.Data);
    }
}

}  // namespace uvv
