#pragma once

#include "shell/core/PageReport.h"
#include "shell/core/TableContent.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace uvv {

// The formats a report can be saved in, in the order of the save dialog's filters.
enum class ReportFormat { Text, Csv, Json };

// What a save writes: the page's text report, its tool key and, for a table page, the table in
// full; a text page's lines come from the report's body.
struct ReportContent {
    std::optional<PageReport> report = {};   // none: a tool key without a report
    QString tool = {};                       // CurrentTool
    std::optional<TableContent> table = {};  // the page's result table, every column
};

// The save dialog's filters, one per format: "Text Files (*.txt)|*.txt|CSV Files ...".
QString ReportFilter();
// A format's file extension without its dot ("txt", "csv", "json").
QString ReportExtension(ReportFormat format);
// The format as stored in the settings ("Text", "CSV", "JSON"), and back; Text for any other
// stored text.
QString ReportFormatSetting(ReportFormat format);
ReportFormat ReportFormatFromSetting(const QString& text);
// The format of a 1-based filter index of ReportFilter; Text for any other index.
ReportFormat FormatOfFilterIndex(int filterIndex);
// The 1-based filter index of a format.
int FilterIndexOf(ReportFormat format);
// The format a chosen file name asks for: its extension when it is one of the three (in any
// letter case), else the filter the dialog ended with.
ReportFormat FormatOfFile(const QString& fileName, int filterIndex);
// The name a format's file is known by in messages: the report name with the format's extension
// ("ping.csv" for "ping.txt").
QString ReportNameFor(const QString& reportName, ReportFormat format);

// The inputs the report lists, by name: each "Name: value" line split at its first ": " (a line
// without one is a name with the empty value), in order.
QList<QPair<QString, QString>> ReportInputs(const PageReport& report);
// The lines of a text page's body, without its line ends; a body ending in a line end has no
// empty last line.
QStringList ReportLines(const QString& body);

// The CSV file: the table as CSV (RFC 4180, CR LF), or for a text page the columns "Line" and
// "Text" with one record per line of its body, numbered from 1.
QString CsvReportText(const ReportContent& content);

// The JSON file: one object with "program", "version", "tool", "saved" (ISO 8601 with the local
// offset), "inputs" (by name), and either "columns" with "rows" (an object per row keyed by
// caption; counts, times, TTLs and ports as numbers, empty cells as null) or, for a text page,
// "lines". Keys in that order, indented, ending in a line feed.
QString JsonReportText(const ReportContent& content, const QDateTime& saved);

// True for the columns whose cells are counts or times: written as JSON numbers when they hold
// one.
bool IsNumberColumn(const QString& caption);

}  // namespace uvv
