#include "QtPlatform.h"

#include "shell/core/Twips.h"
#include "shell/ui/WindowModal.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace uvv {

namespace {

QMessageBox::Icon toQt(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Exclamation: return QMessageBox::Warning;
        case MessageIcon::Critical: return QMessageBox::Critical;
        case MessageIcon::Question: return QMessageBox::Question;
        case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QWidget* DialogParent::window() const {
    if (QWidget* active = QApplication::activeWindow()) return active;
    return main_;
}

QCoro::Task<> QtPrompts::message(QString text, MessageIcon icon, QString caption) {
    QPointer<QMessageBox> box =
        new QMessageBox(toQt(icon), caption, text, QMessageBox::Ok, parent_.window());
    box->setTextFormat(Qt::PlainText);
    co_await ShowWindowModal(*box);
    delete box.data();
}

QCoro::Task<bool> QtPrompts::askYesNo(QString text, MessageIcon icon, QString caption) {
    QPointer<QMessageBox> box = new QMessageBox(toQt(icon), caption, text,
                                                QMessageBox::Yes | QMessageBox::No, parent_.window());
    box->setTextFormat(Qt::PlainText);
    co_await ShowWindowModal(*box);
    const bool yes = box && box->clickedButton() == box->button(QMessageBox::Yes);
    delete box.data();
    co_return yes;
}

QCoro::Task<QString> QtPrompts::inputText(QString title, QString prompt, QPoint offsetTwips) {
    QWidget* parent = parent_.window();
    QPointer<QInputDialog> dialog = new QInputDialog(parent);
    dialog->setWindowTitle(title);
    dialog->setLabelText(prompt);
    dialog->setInputMode(QInputDialog::TextInput);
    // The prompt may carry outside text: keep Qt from reading it as rich text.
    for (QLabel* label : dialog->findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    if (parent) {
        const QPoint offset(twipsToWholePixels(offsetTwips.x(), Axis::Horizontal),
                            twipsToWholePixels(offsetTwips.y(), Axis::Vertical));
        dialog->move(parent->frameGeometry().topLeft() + offset);
    }
    const int result = co_await ShowWindowModal(*dialog);
    const QString answer = (dialog && result == QDialog::Accepted) ? dialog->textValue() : QString();
    delete dialog.data();
    co_return answer;
}

QCoro::Task<std::optional<FileDialogChoice>> QtFileDialogs::choose(FileDialogRequest request) {
    QPointer<QFileDialog> dialog =
        new QFileDialog(parent_.window(), request.title, request.initialDir);
    dialog->setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.filters.isEmpty()) {
        dialog->setNameFilters(request.filters);
        if (request.filterIndex >= 0 && request.filterIndex < request.filters.size())
            dialog->selectNameFilter(request.filters.at(request.filterIndex));
    }
    dialog->setDefaultSuffix(request.defaultSuffix);
    // A name typed without an extension gets the extension of the filter in front.
    if (!request.defaultSuffix.isEmpty()) {
        QFileDialog* shown = dialog.data();
        QObject::connect(shown, &QFileDialog::filterSelected, shown, [shown](const QString& filter) {
            static const QRegularExpression onePattern(QStringLiteral("\\(\\*\\.(\\w+)\\)$"));
            const QRegularExpressionMatch m = onePattern.match(filter);
            if (m.hasMatch()) shown->setDefaultSuffix(m.captured(1));
        });
    }
    if (!request.fileName.isEmpty()) dialog->selectFile(request.fileName);
    const int result = co_await ShowWindowModal(*dialog);
    std::optional<FileDialogChoice> choice;
    if (dialog && result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        choice = FileDialogChoice{dialog->selectedFiles().constFirst(),
                                  static_cast<int>(std::max<qsizetype>(
                                      0, request.filters.indexOf(dialog->selectedNameFilter())))};
    delete dialog.data();
    co_return choice;
}

bool QtDocumentOpener::open(const QString& fileOrUrl) {
    const QUrl url = QUrl::fromUserInput(fileOrUrl, QString(), QUrl::AssumeLocalFile);
    return QDesktopServices::openUrl(url);
}

}  // namespace uvv
