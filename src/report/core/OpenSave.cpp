#include "OpenSave.h"

#include "platform/Prompts.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace uvv {

namespace {

const QChar kZero(u'\0');

}  // namespace

clsOpenSave::clsOpenSave(FileDialogs* dialogs) : dialogs_(dialogs) {
    SetFilter(QStringLiteral("All Files (*.*)|*.*"));
}

void clsOpenSave::SetFilter(const QString& value) {
    filter_ = value;
    filter_.replace(QLatin1Char('|'), kZero);
    for (int i = 0; i < 2 && !filter_.endsWith(QString(2, kZero)); ++i) filter_ += kZero;
}

QString clsOpenSave::Filter() const {
    QString text = filter_;
    text.replace(kZero, QLatin1Char('|'));
    for (int i = 0; i < 2 && text.endsWith(QLatin1Char('|')); ++i) text.chop(1);
    return text;
}

QStringList clsOpenSave::dialogFilters() const {
    QStringList parts = filter_.split(kZero);
    while (!parts.isEmpty() && parts.constLast().isEmpty()) parts.removeLast();
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString& description = parts.at(i);
        const QString pattern = i + 1 < parts.size() ? parts.at(i + 1) : QString();
        QString patterns = pattern;
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // The dialog reads the patterns from the parentheses, so a description that already
        // shows them is used as it is.
        if (pattern.isEmpty() || description.contains(QLatin1Char('(') + patterns + QLatin1Char(')')))
            filters << description;
        else
            filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

QCoro::Task<OpenSaveError> clsOpenSave::show(bool save) {
    if (fileName_.size() > maxFileSize_)
        co_return OpenSaveError{ENAMETOOLONG, QStringLiteral("clsOpenSave"),
                QString::fromLocal8Bit(std::strerror(ENAMETOOLONG))};

    FileDialogRequest request;
    request.save = save;
    request.title = dialogTitle_;
    request.initialDir = initDir_;
    request.fileName = fileName_;
    request.filters = dialogFilters();
    request.filterIndex = filterIndex_ - 1;
    request.defaultSuffix = defaultExt_;
    request.confirmOverwrite = (flags_ & 2) != 0;

    std::optional<FileDialogChoice> choice;
    if (dialogs_ != nullptr) choice = co_await dialogs_->choose(request);
    if (!choice || choice->path.trimmed().isEmpty()) {
        if (cancelError_)
            co_return OpenSaveError{kCancelErrorNumber, QStringLiteral("Run-time error"),
                                    QStringLiteral("Cancel was selected")};
        co_return OpenSaveError{};
    }

    fileName_ = choice->path.trimmed();
    fileTitle_ = QFileInfo(fileName_).fileName();
    const qsizetype dot = fileTitle_.lastIndexOf(QLatin1Char('.'));
    fileExt_ = dot >= 0 ? static_cast<std::int16_t>(fileName_.size() - fileTitle_.size() + dot + 1)
                        : std::int16_t{0};
    filterIndex_ = static_cast<std::int16_t>(choice->filterIndex + 1);
    co_return OpenSaveError{};
}

}  // namespace uvv
