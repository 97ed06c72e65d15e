// The CSV and JSON forms of a report: formats by filter and extension, inputs by name, text
// lines, JSON numbers, nulls and escapes, read back by Qt's JSON parser.
#include "report/core/ReportExport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace uvv {
namespace {

const QDateTime kSaved(QDate(2026, 12, 13), QTime(14, 5, 9), Qt::OffsetFromUTC, 3600);

QJsonObject parsed(const QString& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
    return doc.object();
}

TEST(ReportFormat, TheTypedExtensionDecidesElseTheFilter) {
    const struct {
        const char* file;
        int filter;
        ReportFormat format;
    } cases[] = {
        {"/tmp/r.txt", 2, ReportFormat::Text},  {"/tmp/r.CSV", 1, ReportFormat::Csv},
        {"/tmp/r.Json", 1, ReportFormat::Json}, {"/tmp/r", 1, ReportFormat::Text},
        {"/tmp/r", 2, ReportFormat::Csv},       {"/tmp/r", 3, ReportFormat::Json},
        {"/tmp/r.log", 3, ReportFormat::Json},  {"/tmp/r.csv.bak", 1, ReportFormat::Text},
        {"/tmp/r", 0, ReportFormat::Text},      {"/tmp/r", 9, ReportFormat::Text},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatOfFile(QString::fromLatin1(c.file), c.filter), c.format)
            << c.file << " " << c.filter;
    EXPECT_EQ(ReportNameFor(QStringLiteral("ping.txt"), ReportFormat::Csv), QStringLiteral("ping.csv"));
    EXPECT_EQ(ReportNameFor(QStringLiteral("ping.txt"), ReportFormat::Json), QStringLiteral("ping.json"));
    EXPECT_EQ(ReportNameFor(QString(), ReportFormat::Json), QString());
    for (const ReportFormat f : {ReportFormat::Text, ReportFormat::Csv, ReportFormat::Json}) {
        EXPECT_EQ(ReportFormatFromSetting(ReportFormatSetting(f)), f);
        EXPECT_EQ(FormatOfFilterIndex(FilterIndexOf(f)), f);
    }
    EXPECT_EQ(ReportFormatFromSetting(QStringLiteral(" json ")), ReportFormat::Json);
    EXPECT_EQ(ReportFormatFromSetting(QStringLiteral("xml")), ReportFormat::Text);
}

TEST(ReportInputs, SplitEachLineAtItsFirstSeparator) {
    PageReport report{QStringLiteral("x.txt"), QStringLiteral("t"),
                      {QStringLiteral("Ping Host: a: b"), QStringLiteral("Scan Type: Remote"),
                       QStringLiteral("Odd line"), QStringLiteral("Empty: ")},
                      QString()};
    const QList<QPair<QString, QString>> inputs = ReportInputs(report);
    ASSERT_EQ(inputs.size(), 4);
    EXPECT_EQ(inputs[0], (QPair<QString, QString>{QStringLiteral("Ping Host"), QStringLiteral("a: b")}));
    EXPECT_EQ(inputs[1], (QPair<QString, QString>{QStringLiteral("Scan Type"), QStringLiteral("Remote")}));
    EXPECT_EQ(inputs[2], (QPair<QString, QString>{QStringLiteral("Odd line"), QString()}));
    EXPECT_EQ(inputs[3], (QPair<QString, QString>{QStringLiteral("Empty"), QString()}));
    // Named inputs stand in for the parameter lines where a page gives them.
    report.namedInputs = {QStringLiteral("QoD Server Queried: q.example")};
    EXPECT_EQ(ReportInputs(report),
              (QList<QPair<QString, QString>>{{QStringLiteral("QoD Server Queried"), QStringLiteral("q.example")}}));
}

TEST(ReportLines, SplitTheBodyWithoutItsLastLineEnd) {
    EXPECT_EQ(ReportLines(QString()), QStringList());
    EXPECT_EQ(ReportLines(QStringLiteral("a\r\nb\r\n")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(ReportLines(QStringLiteral("a\r\n\r\nb")),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    EXPECT_EQ(ReportLines(QStringLiteral("\r\n")), QStringList{QString()});
}

TEST(JsonReport, NumberColumnsGiveNumbersEmptyCellsNullAndTextStaysText) {
    const ReportContent content{
        PageReport{QStringLiteral("tracert.txt"), QStringLiteral("t"),
                   {QStringLiteral("TraceRoute To: gw \"1\"")}, QString()},
        QStringLiteral("Traceroute"),
        TableContent{{QStringLiteral("Step"), QStringLiteral("IP Address"), QStringLiteral("MS"),
                      QStringLiteral("Hostname")},
                     {{QStringLiteral("01"), QStringLiteral("198.18.0.1"), QStringLiteral("12"),
                       QStringLiteral("100")},
                      {QStringLiteral("02"), QStringLiteral("*"), QStringLiteral("*"), QString()},
                      {QStringLiteral("03"), QStringLiteral("10.1"), QStringLiteral("1.50"),
                       QStringLiteral("esc\x1b nul") + QChar(0) + QStringLiteral(" bad") + QChar(0xD800)},
                      {QStringLiteral("-0"), QString(), QStringLiteral("99999999999999999"), QStringLiteral("x")}}}};
    const QString json = JsonReportText(content, kSaved);
    EXPECT_TRUE(json.startsWith(QStringLiteral("{\n  \"program\": \"DOD Uvazeza Vuvor\",\n"
                                               "  \"version\": \"4.0.6\",\n  \"tool\": \"Traceroute\",\n"
                                               "  \"saved\": \"2026-12-13T14:05:09+01:00\",\n")))
        << json.toStdString();
    EXPECT_TRUE(json.endsWith(QStringLiteral("\n}\n")));
    const QJsonObject o = parsed(json);
    EXPECT_EQ(o.value(u"inputs").toObject(),
              (QJsonObject{{QStringLiteral("TraceRoute To"), QStringLiteral("gw \"1\"")}}));
    const QJsonArray rows = o.value(u"rows").toArray();
    ASSERT_EQ(rows.size(), 4);
    const QJsonObject first = rows[0].toObject();
    EXPECT_EQ(first.value(u"Step"), QJsonValue(1));
    EXPECT_EQ(first.value(u"MS"), QJsonValue(12));
    EXPECT_EQ(first.value(u"IP Address"), QJsonValue(QStringLiteral("198.18.0.1")));
    EXPECT_EQ(first.value(u"Hostname"), QJsonValue(QStringLiteral("100"))) << "not a number column";
    const QJsonObject second = rows[1].toObject();
    EXPECT_EQ(second.value(u"MS"), QJsonValue(QStringLiteral("*")));
    EXPECT_TRUE(second.value(u"Hostname").isNull());
    const QJsonObject third = rows[2].toObject();
    EXPECT_EQ(third.value(u"MS"), QJsonValue(1.5));
    EXPECT_EQ(third.value(u"IP Address"), QJsonValue(QStringLiteral("10.1")));
    EXPECT_EQ(third.value(u"Hostname").toString(),
              QStringLiteral("esc\x1b nul") + QChar(0) + QStringLiteral(" bad") + QChar(0xFFFD));
    const QJsonObject fourth = rows[3].toObject();
    EXPECT_EQ(fourth.value(u"Step"), QJsonValue(0));
    EXPECT_TRUE(fourth.value(u"IP Address").isNull());
    EXPECT_EQ(fourth.value(u"MS"), QJsonValue(QStringLiteral("99999999999999999"))) << "too long to be exact";
    EXPECT_TRUE(json.contains(QStringLiteral("\\u001b"))) << "control characters are escaped";
}

TEST(JsonReport, ATextPageGivesLinesAndAnEmptyTableGivesNoRows) {
    const ReportContent text{PageReport{QStringLiteral("finger.txt"), QStringLiteral("t"),
                                        {QStringLiteral("Finger Query: ann@h")},
                                        QStringLiteral("Login: ann\r\n\tPlan:\r\n")},
                             QStringLiteral("Finger"), std::nullopt};
    const QJsonObject o = parsed(JsonReportText(text, kSaved));
    EXPECT_EQ(o.value(u"lines").toArray(),
              (QJsonArray{QStringLiteral("Login: ann"), QStringLiteral("\tPlan:")}));
    EXPECT_FALSE(o.contains(u"rows"));

    const ReportContent empty{std::nullopt, QStringLiteral("LocalInfo"),
                              TableContent{{QStringLiteral("Item"), QStringLiteral("Value")}, {}}};
    const QJsonObject e = parsed(JsonReportText(empty, kSaved));
    EXPECT_EQ(e.value(u"inputs").toObject(), QJsonObject());
    EXPECT_EQ(e.value(u"columns").toArray(), (QJsonArray{QStringLiteral("Item"), QStringLiteral("Value")}));
    EXPECT_EQ(e.value(u"rows").toArray(), QJsonArray());

    const QDateTime west(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::OffsetFromUTC,
                     -(5 * 3600 + 30 * 60));
    EXPECT_EQ(parsed(JsonReportText(empty, west)).value(u"saved").toString(),
              QStringLiteral("2026-01-02T03:04:05-05:30"));
    const QDateTime utc(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    EXPECT_EQ(parsed(JsonReportText(empty, utc)).value(u"saved").toString(),
              QStringLiteral("2026-01-02T03:04:05+00:00"));
}

TEST(CsvReport, ATextPageGivesNumberedLines) {
    const ReportContent text{PageReport{QStringLiteral("whois.txt"), QStringLiteral("t"), {},
                                        QStringLiteral("a, b\r\n\r\n\"c\"\r\n")},
                             QStringLiteral("Whois"), std::nullopt};
    EXPECT_EQ(CsvReportText(text),
              QStringLiteral("Line,Text\r\n1,\"a, b\"\r\n2,\r\n3,\"\"\"c\"\"\"\r\n"));
    EXPECT_EQ(CsvReportText(ReportContent{}), QStringLiteral("Line,Text\r\n"));
}

}  // namespace
}  // namespace uvv
