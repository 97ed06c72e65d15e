#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QTextBrowser;

namespace uvv {

class DocumentOpener;

// The user guide inside the program: the guide's HTML with its links, Back and Forward, and a
// search box that finds text as it is typed (Enter finds the next, Shift+Enter the previous).
// Links within the guide open in the window; links to other places go to the document opener.
class HelpWindow : public QDialog {
    Q_OBJECT

public:
    explicit HelpWindow(DocumentOpener* documents, QWidget* parent = nullptr);

    // Shows the guide at `path`; false when the file cannot be read.
    bool load(const QString& path);
    // Finds `text` after (or, backwards, before) the current selection, wrapping round once;
    // false, with "Not Found" beside the box, when the guide does not hold it.
    bool find(const QString& text, bool backwards = false);

    QTextBrowser* browser() const { return browser_; }

private:
    void followLink(const QUrl& url);

    DocumentOpener* documents_;
    QLineEdit* search_;
    QLabel* findStatus_;
    QTextBrowser* browser_;
};

}  // namespace uvv
