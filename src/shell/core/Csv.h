#pragma once

#include "TableContent.h"

#include <QString>
#include <QStringList>

namespace uvv {

// One CSV field (RFC 4180): the text as it is, or in double quotes with every quote doubled when
// it holds a comma, a quote or a line end.
QString CsvField(const QString& text);

// One CSV record: the fields joined by commas, ended by CR LF.
QString CsvRecord(const QStringList& fields);

// The table as CSV: a header record of its captions, then one record per row with as many fields
// as there are captions.
QString CsvText(const TableContent& table);

}  // namespace uvv
