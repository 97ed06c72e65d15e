#pragma once

#include "platform/Prompts.h"

#include <QPointer>
#include <QWidget>

namespace uvv {

// The window a box or file dialog is modal to: the active window, else the main window.
class DialogParent {
public:
    void setMainWindow(QWidget* window) { main_ = window; }
    QWidget* window() const;

private:
    QPointer<QWidget> main_;
};

// Message, question and input boxes on Qt, always with plain text, modal to their window.
class QtPrompts : public Prompts {
public:
    explicit QtPrompts(const DialogParent& parent) : parent_(parent) {}
    QCoro::Task<> message(QString text, MessageIcon icon, QString caption) override;
    QCoro::Task<bool> askYesNo(QString text, MessageIcon icon, QString caption) override;
    QCoro::Task<QString> inputText(QString title, QString prompt, QPoint offsetTwips) override;

private:
    const DialogParent& parent_;
};

class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(const DialogParent& parent) : parent_(parent) {}
    QCoro::Task<std::optional<FileDialogChoice>> choose(FileDialogRequest request) override;

private:
    const DialogParent& parent_;
};

class QtDocumentOpener : public DocumentOpener {
public:
    bool open(const QString& fileOrUrl) override;
};

}  // namespace uvv
