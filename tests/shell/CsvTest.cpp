// CSV fields and records as RFC 4180 writes them.
#include "shell/core/Csv.h"

#include <gtest/gtest.h>

namespace uvv {
namespace {

TEST(CsvField, QuotesOnlyFieldsThatHoldACommaAQuoteOrALineEnd) {
    const struct {
        QString text;
        QString field;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("plain text"), QStringLiteral("plain text")},
        {QStringLiteral("bücher ü€ 🙂"), QStringLiteral("bücher ü€ 🙂")},
        {QStringLiteral(" padded "), QStringLiteral(" padded ")},
        {QStringLiteral("a,b"), QStringLiteral("\"a,b\"")},
        {QStringLiteral("say \"hi\""), QStringLiteral("\"say \"\"hi\"\"\"")},
        {QStringLiteral("\""), QStringLiteral("\"\"\"\"")},
        {QStringLiteral("one\ntwo"), QStringLiteral("\"one\ntwo\"")},
        {QStringLiteral("one\rtwo"), QStringLiteral("\"one\rtwo\"")},
        {QStringLiteral("one\r\ntwo"), QStringLiteral("\"one\r\ntwo\"")},
        {QStringLiteral("tab\there"), QStringLiteral("tab\there")},
    };
    for (const auto& c : cases) EXPECT_EQ(CsvField(c.text), c.field) << c.text.toStdString();
}

TEST(CsvText, WritesTheHeaderThenOneRecordPerRowWithAsManyFieldsAsCaptions) {
    const TableContent table{{QStringLiteral("Port"), QStringLiteral("Status"), QStringLiteral("Response")},
                             {{QStringLiteral("22"), QStringLiteral("Open"), QStringLiteral("SSH-2.0, x")},
                              {QStringLiteral("23")},
                              {QStringLiteral("25"), QStringLiteral("Open"), QString(), QStringLiteral("extra")}}};
    EXPECT_EQ(CsvText(table), QStringLiteral("Port,Status,Response\r\n22,Open,\"SSH-2.0, x\"\r\n"
                                             "23,,\r\n25,Open,\r\n"));
    EXPECT_EQ(CsvText(TableContent{{QStringLiteral("Item")}, {}}), QStringLiteral("Item\r\n"));
}

}  // namespace
}  // namespace uvv
