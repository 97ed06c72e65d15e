#include "dns/core/DnsAddressTool.h"
#include "dns/core/RecordTexts.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <climits>

namespace uvv {
namespace {

// Number texts follow the default locale; the cases are written for one with a decimal point.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) : saved_(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

const QString kSpaces25(25, QLatin1Char(' '));

TEST(TtlText, Cases) {
    struct Case {
        std::int32_t seconds;
        const char* text;
    } cases[] = {
        {0, ""},
        {86400, "1d"},
        {90061, "1d 1h 1m 1s"},
        {3600, "1h"},
        {61, "1m 1s"},
        {59, "59s"},
        {86401, "1d 1s"},
        {1209600, "14d"},
        {-90, "-1m -30s"},
        {-86400, "-1d"},
        {INT_MAX, "24855d 3h 14m 7s"},
        {INT_MIN, "-24855d -3h -14m -8s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TtlText(c.seconds), QString::fromUtf8(c.text));
    }
}

TEST(HexDumpText, Cases) {
    struct Case {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray(), kSpaces25},
        {QByteArray("ABC"), QStringLiteral("41 42 43 ") + QString(16, QLatin1Char(' ')) + QStringLiteral("ABC")},
        {QByteArray("ABCDEFGH"), QStringLiteral("41 42 43 44 45 46 47 48  ABCDEFGH\r\n") + kSpaces25},
        {QByteArray("ABCDEFGHI"),
         QStringLiteral("41 42 43 44 45 46 47 48  ABCDEFGH\r\n49 ") + QString(22, QLatin1Char(' ')) + QStringLiteral("I")},
        {QByteArray("\x00\x1F\x20\x80\xE9\x7F\x81\xFF", 8),
         QStringLiteral("00 1F 20 80 E9 7F 81 FF  .. \u20AC\u00E9\u007F\u0081\u00FF\r\n") + kSpaces25},
        {QByteArray("\x0a\x9c\x9f", 3),
         QStringLiteral("0A 9C 9F ") + QString(16, QLatin1Char(' ')) + QStringLiteral(".\u0153\u0178")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(HexDumpText(c.bytes), c.text);
    }
}

TEST(LocSizeMeters, Cases) {
    struct Case {
        std::uint8_t encoded;
        float metres;
    } cases[] = {
        {0x12, 1.0f}, {0x16, 10000.0f}, {0x13, 10.0f}, {0x00, 0.0f},
        {0x10, 0.01f}, {0x11, 0.1f}, {0x99, 90000000.0f}, {0x35, 3000.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(LocSizeMeters(c.encoded), c.metres) << int(c.encoded);
}

TEST(LocCoordinateText, Cases) {
    LocaleScope c(QLocale::c());
    struct Case {
        std::int32_t raw;
        bool latitude;
        const char* text;
    } cases[] = {
        {-1994980120, true, "42\u00BA 21' 43.528\" N"},
        {1994980120, true, "42\u00BA 21' 43.528\" S"},
        {-1994980120, false, "42\u00BA 21' 43.528\" E"},
        {1994980120, false, "42\u00BA 21' 43.528\" W"},
        {INT_MIN, true, "0\u00BA 0' 0.000\" N"},
        {INT_MIN + 1, false, "0\u00BA 0' 0.001\" E"},
        {INT_MAX, false, "0\u00BA 0' 0.001\" W"},
        {0, true, "596\u00BA 31' 23.648\" N"},
        {static_cast<std::int32_t>(2147483648u + 324000000u), true, "90\u00BA 0' 0.000\" N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(LocCoordinateText(c.raw, c.latitude), QString::fromUtf8(c.text));
    }
}

TEST(LocCoordinateText, UsesTheLocaleDecimalSeparator) {
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(LocCoordinateText(-1994980120, true), QStringLiteral("42\u00BA 21' 43,528\" N"));
    EXPECT_EQ(LocAltitudeText(10012345), QStringLiteral("123,45"));
}

TEST(LocAltitudeText, Cases) {
    LocaleScope c(QLocale::c());
    struct Case {
        std::int32_t raw;
        const char* text;
    } cases[] = {
        {10000000, "0"},       {10012345, "123.45"}, {9990000, "-100"},
        {0, "-100000"},        {10000001, "0.01"},   {2147483647, "21374836.47"},
        // Altitudes whose field has the top bit set are read unsigned, not negative.
        {-1, "42849672.95"},
    };
    for (const Case& c : cases) EXPECT_EQ(LocAltitudeText(c.raw), QString::fromLatin1(c.text)) << c.raw;
}

DnsRecord record(std::uint16_t type, std::uint16_t cls = 1) {
    DnsRecord r;
    r.Name = QStringLiteral("example.test");
    r.Type = type;
    r.Class = cls;
    r.Data = QByteArray("\x01\x02\x03", 3);
    return r;
}

TEST(RecordDataText, EveryLayout) {
    LocaleScope c(QLocale::c());
    const QString dump = HexDumpText(QByteArray("\x01\x02\x03", 3));

    DnsRecord a = record(1);
    a.addr = DnsAddressTool::TextToAddress(QStringLiteral("192.0.2.1"));
    DnsRecord ns = record(2);
    ns.server = QStringLiteral("ns1.example.test");
    DnsRecord cname = record(5);
    cname.CName = QStringLiteral("www.example.test");
    DnsRecord soa = record(6);
    soa.server = QStringLiteral("ns1.example.test");
    soa.EMail = QStringLiteral("hostmaster.example.test");
    soa.Serial = 2024010101;
    soa.Refresh = 0;
    soa.Retry = 3600;
    soa.Expire = 90061;
    soa.MinTtl = 4294967295u;
    DnsRecord ptr = record(12);
    ptr.Pointer = QStringLiteral("host.example.test");
    DnsRecord hinfo = record(13);
    hinfo.Cpu = QStringLiteral("PC");
    hinfo.Os = QStringLiteral("Linux");
    DnsRecord mx = record(15);
    mx.Preference = 10;
    mx.Exchange = QStringLiteral("mail.example.test");
    DnsRecord txt = record(16);
    txt.String = QStringLiteral("hello world");
    DnsRecord rp = record(17);
    rp.EMail = QStringLiteral("admin.example.test");
    rp.TxtDomain = QStringLiteral("info.example.test");
    DnsRecord loc = record(29);
    loc.Size = 0x12;
    loc.HorzPre = 0x16;
    loc.VertPre = 0x13;
    loc.Latitude = -1994980120;
    loc.Longitude = 1994980120;
    loc.Altitude = 10000000;
    DnsRecord chaosTxt = record(16, 3);
    chaosTxt.String = QStringLiteral("hello");
    DnsRecord hesiodA = record(1, 4);
    hesiodA.addr = a.addr;

    struct Case {
        const char* what;
        DnsRecord r;
        QString text;
    } cases[] = {
        {"A", a, QStringLiteral("192.0.2.1")},
        {"NS", ns, QStringLiteral("ns1.example.test")},
        {"CNAME", cname, QStringLiteral("www.example.test")},
        {"SOA", soa,
         QStringLiteral("server: ns1.example.test\r\nemail: hostmaster.example.test\r\nserial: 2024010101\r\n"
                        "refresh: 0 ()\r\nretry: 3600 (1h)\r\nexpire: 90061 (1d 1h 1m 1s)\r\n"
                        "min ttl: 4294967295 (49710d 6h 28m 15s)")},
        {"PTR", ptr, QStringLiteral("host.example.test")},
        {"HINFO", hinfo, QStringLiteral("cpu: PC\r\nos: Linux\r\n")},
        {"MX", mx, QStringLiteral("preference: 10\r\nexchange: mail.example.test")},
        {"TXT", txt, QStringLiteral("hello world")},
        {"RP", rp, QStringLiteral("email: admin.example.test\r\ntxt domain: info.example.test")},
        {"LOC", loc,
         QStringLiteral("version: 0\r\nsize: 1m\r\nhorzpre: \u00B15000m\r\nvertpre: \u00B15m\r\n"
                        "latitude: 42\u00BA 21' 43.528\" N\r\nlongitude: 42\u00BA 21' 43.528\" W\r\n"
                        "altitude: 0m")},
        {"CH TXT", chaosTxt, dump},
        {"HS A", hesiodA, dump},
        // An unlisted type in RFC 3597's form; data that does not decode as its type keeps the
        // dump.
        {"type 99", record(99), QStringLiteral("\\# 3 010203")},
        {"AAAA", record(28), dump},
        {"MD", record(3), dump},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RecordDataText(c.r), c.text);
    }
}

TEST(RecordDataText, SmallLocSizesKeepShortForms) {
    LocaleScope c(QLocale::c());
    DnsRecord loc = record(29);
    loc.Size = 0x10;     // 1 cm
    loc.HorzPre = 0x11;  // 10 cm, half is 5 cm
    loc.VertPre = 0x99;  // 90000 km, half is 45000 km
    loc.Latitude = INT_MIN;
    loc.Longitude = INT_MIN;
    loc.Altitude = 10012345;
    EXPECT_EQ(RecordDataText(loc),
              QStringLiteral("version: 0\r\nsize: 0.01m\r\nhorzpre: \u00B10.05m\r\nvertpre: \u00B14.5e+07m\r\n"
                             "latitude: 0\u00BA 0' 0.000\" N\r\nlongitude: 0\u00BA 0' 0.000\" E\r\n"
                             "altitude: 123.45m"));
}

}  // namespace
}  // namespace uvv
