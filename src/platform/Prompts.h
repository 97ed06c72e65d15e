#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

namespace uvv {

// Icons of the modal message boxes.
enum class MessageIcon { None, Information, Exclamation, Critical, Question };

// Message, question and input boxes, modal over their window; each call waits for the box to
// close without running an event loop of its own. Every text is shown as plain text. The texts
// are taken by value: the caller need not keep them while the box is open.
class Prompts {
public:
    virtual ~Prompts() = default;
    // A box with one OK button.
    virtual QCoro::Task<> message(QString text, MessageIcon icon, QString caption) = 0;
    // A Yes/No question; true for Yes.
    virtual QCoro::Task<bool> askYesNo(QString text, MessageIcon icon, QString caption) = 0;
    // An input box; the empty text when cancelled. `offsetTwips` places the box relative to the
    // top-left corner of the active window.
    virtual QCoro::Task<QString> inputText(QString title, QString prompt, QPoint offsetTwips) = 0;
};

// What a save or open file dialog is asked to show.
struct FileDialogRequest {
    bool save = true;               // a save dialog, else an open dialog
    QString title;                  // caption (empty: the desktop's own)
    QString initialDir;             // folder the dialog opens in
    QString fileName;               // initial file name (empty: none)
    QStringList filters;            // "Text Files (*.txt)" entries, in order
    int filterIndex = 0;            // 0-based index of the preselected filter
    QString defaultSuffix;          // added when the user types a name without one
    bool confirmOverwrite = false;  // ask before an existing file is chosen for saving
};

// What the user chose: the absolute path and the filter in front when the dialog closed.
struct FileDialogChoice {
    QString path;
    int filterIndex = 0;
};

// Save and open file dialogs, modal over their window; no value when the user cancelled.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual QCoro::Task<std::optional<FileDialogChoice>> choose(FileDialogRequest request) = 0;
};

// Opens a file or web address with the desktop's handler.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    virtual bool open(const QString& fileOrUrl) = 0;
};

}  // namespace uvv
