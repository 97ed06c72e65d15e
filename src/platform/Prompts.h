#pragma once

#include <QPoint>
#include <QString>

namespace uvv {

// Icons of the modal message boxes.
enum class MessageIcon { None, Information, Exclamation, Critical };

// Modal message, question and input boxes. Every text is shown as plain text.
class Prompts {
public:
    virtual ~Prompts() = default;
    // A box with one OK button.
    virtual void message(const QString& text, MessageIcon icon, const QString& caption) = 0;
    // A Yes/No question; true for Yes.
    virtual bool askYesNo(const QString& text, MessageIcon icon, const QString& caption) = 0;
    // An input box; the empty text when cancelled. `offsetTwips` places the box relative to the
    // top-left corner of the active window.
    virtual QString inputText(const QString& title, const QString& prompt, QPoint offsetTwips) = 0;
};

// Save and open file dialogs; the empty text when cancelled.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual QString saveFileName(const QString& title, const QString& initialPath,
                                 const QString& filter) = 0;
    virtual QString openFileName(const QString& title, const QString& initialPath,
                                 const QString& filter) = 0;
};

// Opens a file or web address with the desktop's handler.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    virtual bool open(const QString& fileOrUrl) = 0;
};

}  // namespace uvv
