#pragma once

#include "platform/Prompts.h"

class QWidget;

namespace uvv {

// Message, question and input boxes on Qt, always with plain text. Boxes are parented to the
// active window.
class QtPrompts : public Prompts {
public:
    void message(const QString& text, MessageIcon icon, const QString& caption) override;
    bool askYesNo(const QString& text, MessageIcon icon, const QString& caption) override;
    QString inputText(const QString& title, const QString& prompt, QPoint offsetTwips) override;
};

class QtFileDialogs : public FileDialogs {
public:
    std::optional<FileDialogChoice> choose(const FileDialogRequest& request) override;
};

class QtDocumentOpener : public DocumentOpener {
public:
    bool open(const QString& fileOrUrl) override;
};

}  // namespace uvv
