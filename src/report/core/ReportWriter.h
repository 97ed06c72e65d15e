#pragma once

#include "ReportExport.h"
#include "shell/core/PageReport.h"

#include <QDateTime>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

namespace uvv {

class Shell;
class clsOpenSave;

// The line that closes every saved report.
inline const QString kEndOfReport =
    QStringLiteral("##################### END OF REPORT #####################");

// "DOD Uvazeza Vuvor V4.0" TAB "(date time)" CRLF, then an empty line; date and time in the
// locale's short forms, the time with its seconds.
QString ReportVersionLine(const QDateTime& now);

// The report of a page: the version line, then the title, the parameter lines and the body with
// their empty lines. Without a page only the version line.
QString BuildReportText(const PageReport* report, const QDateTime& now);

// What the file holds: the report, an empty line and the end marker.
QString ReportFileText(const QString& reportText);

// Appends the folder separator to a folder path that does not end in one.
QString AddBackslash(const QString& folder);

// The folder the save dialog opens in: the user's documents folder where it exists and can be
// written, else the home folder; with its trailing separator.
QString ReportFolder();

// The save command: asks for a file through `dialog`, offering text, CSV and JSON with the format
// of the last save in front; writes the content in the format the chosen file's extension or
// filter asks for (text: the report of `content.report`, none giving the version line only),
// atomically, and tells the user on the status line and in a message box. A failed write leaves
// any earlier file as it was. The dialog keeps the format written for the next save.
// The dialog and the boxes are waited for without an event loop of their own.
QCoro::Task<> SaveToFile_Click(Shell& shell, clsOpenSave& dialog, ReportContent content,
                               QDateTime now = QDateTime::currentDateTime());

}  // namespace uvv
