#include "AboutBox.h"

#include "app/HelpFile.h"
#include "shell/core/AppInfo.h"
#include "shell/ui/Icons.h"
#include "platform/Prompts.h"
#include "ui_AboutBox.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QUrl>

namespace uvv {

AboutBox::AboutBox(DocumentOpener* documents, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::AboutBox>()), documents_(documents) {
    ui_->setupUi(this);
    setWindowTitle(QStringLiteral("About ") + kAppTitle);
    setWindowIcon(icons::appIcon());

    ui_->ProductPicture->setPixmap(
        icons::productPixmap(icons::kProductPictureSize, devicePixelRatioF()));
    ui_->AppTitleLabel->setText(kAppTitle);
    QFont titleFont = ui_->AppTitleLabel->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    ui_->AppTitleLabel->setFont(titleFont);
    ui_->VersionLabel->setText(versionText());

    // The address is our own constant, so it can be written as a link.
    ui_->HomePageLabel->setText(
        QStringLiteral("<a href=\"%1\">%1</a>").arg(kHomePage.toHtmlEscaped()));
    ui_->HomePageLabel->setToolTip(QStringLiteral("Open the home page in the web browser"));
    connect(ui_->HomePageLabel, &QLabel::linkActivated, this, [this](const QString& link) {
        if (documents_ != nullptr) documents_->open(link);
    });
    // The installed user guide and licence (a program not installed finds its build's); a label
    // is hidden when its file is not there.
    const QString appDir = QCoreApplication::applicationDirPath();
    showFileLink(ui_->GuideLabel, QStringLiteral("User Guide"),
                 FindHelpFile(HelpFileCandidates(appDir)));
    showFileLink(ui_->LicenceLabel, QStringLiteral("Licence (MIT)"),
                 FindHelpFile(LicenceFileCandidates(appDir)));

    if (QPushButton* ok = ui_->ButtonBox->button(QDialogButtonBox::Ok)) {
        ok->setObjectName(QStringLiteral("OkButton"));
        ok->setDefault(true);
        ok->setFocus();
    }
    setFixedSize(sizeHint().expandedTo(QSize(380, 150)));
}

AboutBox::~AboutBox() = default;

void AboutBox::showFileLink(QLabel* label, const QString& caption, const QString& path) {
    label->setVisible(!path.isEmpty());
    if (path.isEmpty()) return;
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                       .arg(QUrl::fromLocalFile(path).toString().toHtmlEscaped(), caption));
    label->setToolTip(path);
    connect(label, &QLabel::linkActivated, this, [this, path] {
        if (documents_ != nullptr) documents_->open(path);
    });
}

QString AboutBox::versionText() {
    return QStringLiteral("Version %1.%2.%3")
        .arg(kVersionMajor)
        .arg(kVersionMinor)
        .arg(kVersionRevision, 3, 10, QLatin1Char('0'));
}

}  // namespace uvv
