#include "Csv.h"

namespace uvv {

QString CsvField(const QString& text) {
    const bool quoted = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                        text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!quoted) return text;
    QString field = text;
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

QString CsvRecord(const QStringList& fields) {
    QStringList out;
    out.reserve(fields.size());
    for (const QString& field : fields) out << CsvField(field);
    return out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QString CsvText(const TableContent& table) {
    QString text = CsvRecord(table.columns);
    for (const QStringList& row : table.rows) {
        QStringList fields = row.mid(0, table.columns.size());
        while (fields.size() < table.columns.size()) fields << QString();
        text += CsvRecord(fields);
    }
    return text;
}

}  // namespace uvv
