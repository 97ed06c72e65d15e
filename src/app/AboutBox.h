#pragma once

#include <QDialog>
#include <QLabel>

#include <memory>

namespace Ui {
class AboutBox;
}

namespace uvv {

class DocumentOpener;

// The modal About box: product picture, title, "Version 4.0.006", a one-line description and
// the home page address and links to the installed user guide and licence, which open through the
// document opener when activated.
class AboutBox : public QDialog {
    Q_OBJECT

public:
    // `documents` may be null; the address is then shown but opens nothing.
    explicit AboutBox(DocumentOpener* documents, QWidget* parent = nullptr);
    ~AboutBox() override;

    // "Version 4.0.006": major.minor and the revision as three digits.
    static QString versionText();

private:
    // Shows `label` as a link named `caption` that opens the file at `path`; hides it without one.
    void showFileLink(QLabel* label, const QString& caption, const QString& path);

    std::unique_ptr<Ui::AboutBox> ui_;
    DocumentOpener* documents_;
};

}  // namespace uvv
