#include "ReportWriter.h"

#include "OpenSave.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"
#include "shell/core/AppInfo.h"
#include "shell/core/LocaleTexts.h"
#include "shell/core/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <optional>

namespace uvv {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The system's words for a failed save and its error number: errno where the system set one,
// else the file device's own code.
struct WriteFailure {
    QString description;
    int number;
};

// Writes `text` as UTF-8 to `path` through a temporary file that replaces the target only when
// everything was written.
std::optional<WriteFailure> writeAtomically(const QString& path, const QString& text) {
    QSaveFile file(path);
    const auto failure = [&file]() {
        const int number = errno != 0 ? errno : static_cast<int>(file.error());
        return WriteFailure{file.errorString(), number};
    };
    errno = 0;
    // Unbuffered, so that a full disk fails the write itself: a buffered write that fails only
    // when committing can leave an empty file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return failure();
    const QByteArray bytes = text.toUtf8();
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const WriteFailure f = failure();
        file.cancelWriting();
        return f;
    }
    errno = 0;
    if (!file.commit()) return failure();
    return std::nullopt;
}

}  // namespace

QString ReportVersionLine(const QDateTime& now) {
    return kAppTitle + QStringLiteral(" V%1.%2").arg(kVersionMajor).arg(kVersionMinor) +
           QLatin1Char('\t') + QLatin1Char('(') + ShortDateText(now.date()) + QLatin1Char(' ') +
           TimeWithSecondsText(now.time()) + QLatin1Char(')') + kCrLf + kCrLf;
}

QString BuildReportText(const PageReport* report, const QDateTime& now) {
    QString text = ReportVersionLine(now);
    if (report == nullptr) return text;
    text += report->title + kCrLf + kCrLf;
    for (const QString& line : report->parameters) text += line + kCrLf;
    if (!report->parameters.isEmpty()) text += kCrLf;
    text += report->body;
    return text;
}

QString ReportFileText(const QString& reportText) {
    return reportText + kCrLf + kCrLf + kEndOfReport + kCrLf;
}

QString AddBackslash(const QString& folder) {
    const QChar separator = QDir::separator();
    return folder.endsWith(separator) ? folder : folder + separator;
}

QString ReportFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QFileInfo info(documents);
    if (!documents.isEmpty() && info.isDir() && info.isWritable()) return AddBackslash(documents);
    return AddBackslash(QDir::homePath());
}

QCoro::Task<> SaveToFile_Click(Shell& shell, clsOpenSave& dialog, ReportContent content,
                               QDateTime now) {
    const std::optional<PageReport>& report = content.report;
    const QString reportName = report ? report->fileName : QString();
    const auto errorText = [](const QString& name, const QString& description, int number) {
        return QStringLiteral("Error While Saving File:") + kCrLf + name + kCrLf + kCrLf +
               description + QStringLiteral(" (%1)").arg(number);
    };

    const ReportFormat last = FormatOfFilterIndex(dialog.FilterIndex());
    dialog.SetDefaultExt(ReportExtension(last));
    dialog.SetDialogTitle(QStringLiteral("Save File As..."));
    dialog.SetFileName(QString());
    dialog.SetFilter(ReportFilter());
    dialog.SetFilterIndex(static_cast<std::int16_t>(FilterIndexOf(last)));
    dialog.Setflags(2);
    dialog.SetInitDir(ReportFolder());
    dialog.SetCancelError(false);
    const OpenSaveError error = co_await dialog.ShowSave();
    if (error) {
        co_await shell.tell(errorText(reportName, error.description, error.number),
                            MessageIcon::Critical, kAppTitle);
        co_return;
    }

    const QString fileName = dialog.FileName().trimmed();
    if (fileName.isEmpty()) {
        shell.SetStatusText(QStringLiteral("Information NOT Saved To File."));
        co_return;
    }
    const ReportFormat format = FormatOfFile(fileName, dialog.FilterIndex());
    dialog.SetFilterIndex(static_cast<std::int16_t>(FilterIndexOf(format)));
    QString text;
    switch (format) {
        case ReportFormat::Text:
            text = ReportFileText(BuildReportText(report ? &*report : nullptr, now));
            break;
        case ReportFormat::Csv: text = CsvReportText(content); break;
        case ReportFormat::Json: text = JsonReportText(content, now); break;
    }
    if (const auto failure = writeAtomically(fileName, text)) {
        co_await shell.tell(errorText(ReportNameFor(reportName, format), failure->description,
                                      failure->number),
                            MessageIcon::Critical, kAppTitle);
        co_return;
    }
    shell.SetStatusText(QStringLiteral("Information Saved To File."));
    co_await shell.tell(QStringLiteral("Output Saved As: ") + kCrLf + kCrLf + fileName,
                        MessageIcon::Exclamation, kAppTitle);
}

}  // namespace uvv
