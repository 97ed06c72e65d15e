#include "ReportExport.h"

#include "shell/core/AppInfo.h"
#include "shell/core/Csv.h"
#include "shell/core/LocaleTexts.h"

#include <QFileInfo>
#include <QRegularExpression>


namespace uvv {

namespace {

const QString kNameSeparator = QStringLiteral(": ");

// A JSON string literal: quotes, backslashes and control characters escaped; a lone surrogate,
// which UTF-8 cannot carry, becomes U+FFFD.
QString jsonString(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        if (c.isSurrogate()) {
            out += QChar(0xFFFD);
            continue;
        }
        switch (u) {
            case u'"': out += QStringLiteral("\\\""); break;
            case u'\\': out += QStringLiteral("\\\\"); break;
            case u'\b': out += QStringLiteral("\\b"); break;
            case u'\f': out += QStringLiteral("\\f"); break;
            case u'\n': out += QStringLiteral("\\n"); break;
            case u'\r': out += QStringLiteral("\\r"); break;
            case u'\t': out += QStringLiteral("\\t"); break;
            default:
                if (u < 0x20)
                    out += QStringLiteral("\\u%1").arg(static_cast<unsigned>(u), 4, 16, QLatin1Char('0'));
                else
                    out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// A cell of a number column as a JSON number when it is a decimal number, else nothing.
std::optional<QString> jsonNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^(-?)(\\d{1,15})(?:\\.(\\d{1,15}))?$"));
    const QRegularExpressionMatch m = number.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    // JSON has no leading zeros: "01" is written 1.
    QString out = QString::number(m.captured(2).toLongLong());
    if (!m.captured(3).isEmpty()) out += QLatin1Char('.') + m.captured(3);
    if (!m.captured(1).isEmpty() && out != QLatin1String("0")) out.prepend(QLatin1Char('-'));
    return out;
}

QString jsonCell(const QString& caption, const QString& text) {
    if (text.isEmpty()) return QStringLiteral("null");
    if (IsNumberColumn(caption))
        if (const std::optional<QString> n = jsonNumber(text)) return *n;
    return jsonString(text);
}

QString jsonArray(const QStringList& texts) {
    QStringList items;
    for (const QString& t : texts) items << jsonString(t);
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

const QString kIndent = QStringLiteral("  ");

// A member of the top-level object whose value, an object or an array, has one item per line.
QString jsonBlock(const QString& name, const QStringList& items, QLatin1Char open,
                  QLatin1Char close) {
    QString text = jsonString(name) + QStringLiteral(": ") + open;
    if (items.isEmpty()) return text + close;
    return text + QLatin1Char('\n') + kIndent + kIndent +
           items.join(QStringLiteral(",\n") + kIndent + kIndent) + QLatin1Char('\n') + kIndent +
           close;
}

// ISO 8601 with the local offset: "2026-12-13T14:05:09+01:00".
QString isoWithOffset(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + UtcOffsetText(when.offsetFromUtc());
}

}  // namespace

QString ReportFilter() {
    return QStringLiteral("Text Files (*.txt)|*.txt|CSV Files (*.csv)|*.csv|JSON Files (*.json)|*.json");
}

QString ReportExtension(ReportFormat format) {
    switch (format) {
        case ReportFormat::Csv: return QStringLiteral("csv");
        case ReportFormat::Json: return QStringLiteral("json");
        case ReportFormat::Text: break;
    }
    return QStringLiteral("txt");
}

QString ReportFormatSetting(ReportFormat format) {
    switch (format) {
        case ReportFormat::Csv: return QStringLiteral("CSV");
        case ReportFormat::Json: return QStringLiteral("JSON");
        case ReportFormat::Text: break;
    }
    return QStringLiteral("Text");
}

ReportFormat ReportFormatFromSetting(const QString& text) {
    for (const ReportFormat format : {ReportFormat::Csv, ReportFormat::Json})
        if (text.trimmed().compare(ReportFormatSetting(format), Qt::CaseInsensitive) == 0)
            return format;
    return ReportFormat::Text;
}

ReportFormat FormatOfFilterIndex(int filterIndex) {
    switch (filterIndex) {
        case 2: return ReportFormat::Csv;
        case 3: return ReportFormat::Json;
        default: return ReportFormat::Text;
    }
}

int FilterIndexOf(ReportFormat format) { return static_cast<int>(format) + 1; }

ReportFormat FormatOfFile(const QString& fileName, int filterIndex) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const ReportFormat format : {ReportFormat::Text, ReportFormat::Csv, ReportFormat::Json})
        if (suffix == ReportExtension(format)) return format;
    return FormatOfFilterIndex(filterIndex);
}

QString ReportNameFor(const QString& reportName, ReportFormat format) {
    if (reportName.isEmpty()) return reportName;
    const QFileInfo info(reportName);
    return info.completeBaseName() + QLatin1Char('.') + ReportExtension(format);
}

QList<QPair<QString, QString>> ReportInputs(const PageReport& report) {
    const QStringList& lines =
        report.namedInputs.isEmpty() ? report.parameters : report.namedInputs;
    QList<QPair<QString, QString>> inputs;
    for (const QString& line : lines) {
        const qsizetype at = line.indexOf(kNameSeparator);
        if (at < 0)
            inputs.append({line, QString()});
        else
            inputs.append({line.left(at), line.mid(at + kNameSeparator.size())});
    }
    return inputs;
}

QStringList ReportLines(const QString& body) {
    if (body.isEmpty()) return {};
    QString text = body;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text.split(QLatin1Char('\n'));
}

QString CsvReportText(const ReportContent& content) {
    if (content.table) return CsvText(*content.table);
    TableContent lines{{QStringLiteral("Line"), QStringLiteral("Text")}, {}};
    const QStringList body = content.report ? ReportLines(content.report->body) : QStringList();
    for (qsizetype i = 0; i < body.size(); ++i)
        lines.rows.append({QString::number(i + 1), body.at(i)});
    return CsvText(lines);
}

QString JsonReportText(const ReportContent& content, const QDateTime& saved) {
    QStringList members;
    members << QStringLiteral("\"program\": ") + jsonString(kAppTitle);
    members << QStringLiteral("\"version\": ") +
                   jsonString(QStringLiteral("%1.%2.%3")
                                  .arg(kVersionMajor)
                                  .arg(kVersionMinor)
                                  .arg(kVersionRevision));
    members << QStringLiteral("\"tool\": ") + jsonString(content.tool);
    members << QStringLiteral("\"saved\": ") + jsonString(isoWithOffset(saved));

    QStringList inputs;
    if (content.report)
        for (const auto& [name, value] : ReportInputs(*content.report))
            inputs << jsonString(name) + QStringLiteral(": ") + jsonString(value);
    members << jsonBlock(QStringLiteral("inputs"), inputs, QLatin1Char('{'), QLatin1Char('}'));

    if (content.table) {
        const TableContent& table = *content.table;
        members << QStringLiteral("\"columns\": ") + jsonArray(table.columns);
        QStringList rows;
        for (const QStringList& row : table.rows) {
            QStringList cells;
            for (qsizetype c = 0; c < table.columns.size(); ++c)
                cells << jsonString(table.columns.at(c)) + QStringLiteral(": ") +
                             jsonCell(table.columns.at(c), row.value(c));
            rows << QLatin1Char('{') + cells.join(QStringLiteral(", ")) + QLatin1Char('}');
        }
        members << jsonBlock(QStringLiteral("rows"), rows, QLatin1Char('['), QLatin1Char(']'));
    } else {
        QStringList lines;
        if (content.report)
            for (const QString& line : ReportLines(content.report->body)) lines << jsonString(line);
        members << jsonBlock(QStringLiteral("lines"), lines, QLatin1Char('['), QLatin1Char(']'));
    }
    return QStringLiteral("{\n") + kIndent + members.join(QStringLiteral(",\n") + kIndent) +
           QStringLiteral("\n}\n");
}

bool IsNumberColumn(const QString& caption) {
    static const QStringList numbers{QStringLiteral("Bytes"), QStringLiteral("MS"),
                                     QStringLiteral("TTL"), QStringLiteral("Port"),
                                     QStringLiteral("Step")};
    return numbers.contains(caption);
}

}  // namespace uvv
