#include "QtPlatform.h"

#include "shell/core/Twips.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QUrl>

#include <cmath>

namespace uvv {

namespace {

QMessageBox::Icon toQt(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Exclamation: return QMessageBox::Warning;
        case MessageIcon::Critical: return QMessageBox::Critical;
        case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void QtPrompts::message(const QString& text, MessageIcon icon, const QString& caption) {
    QMessageBox box(toQt(icon), caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtPrompts::askYesNo(const QString& text, MessageIcon icon, const QString& caption) {
    QMessageBox box(toQt(icon), caption, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

QString QtPrompts::inputText(const QString& title, const QString& prompt, QPoint offsetTwips) {
    QWidget* parent = QApplication::activeWindow();
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    // The prompt may carry outside text: keep Qt from reading it as rich text.
    for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    if (parent) {
        const QPoint offset(twipsToWholePixels(offsetTwips.x()),
                            twipsToWholePixels(offsetTwips.y()));
        dialog.move(parent->frameGeometry().topLeft() + offset);
    }
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.textValue();
}

QString QtFileDialogs::saveFileName(const QString& title, const QString& initialPath,
                                    const QString& filter) {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, initialPath, filter);
}

QString QtFileDialogs::openFileName(const QString& title, const QString& initialPath,
                                    const QString& filter) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, initialPath, filter);
}

bool QtDocumentOpener::open(const QString& fileOrUrl) {
    const QUrl url = QUrl::fromUserInput(fileOrUrl, QString(), QUrl::AssumeLocalFile);
    return QDesktopServices::openUrl(url);
}

}  // namespace uvv
