#include "app/HelpWindow.h"

#include "platform/Prompts.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace uvv {

namespace {

// The guide is a few tens of kilobytes; anything far larger is not it.
constexpr qint64 kMaxGuideBytes = 4 * 1024 * 1024;

// Enter in the search box: Shift+Enter searches backwards.
class SearchBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void(bool backwards)> onEnter;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEnter) {
            onEnter((event->modifiers() & Qt::ShiftModifier) != 0);
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

// A Back or Forward button: its text beside the theme's icon, disabled until there is history.
QToolButton* historyButton(QWidget* parent, const QString& name, const QString& text,
                           const QString& icon) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(QIcon::fromTheme(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setEnabled(false);
    return button;
}

}  // namespace

HelpWindow::HelpWindow(DocumentOpener* documents, QWidget* parent)
    : QDialog(parent, Qt::Window), documents_(documents) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("User Guide"));
    setModal(false);

    QToolButton* back = historyButton(this, QStringLiteral("HelpBack"), QStringLiteral("Back"),
                                      QStringLiteral("go-previous"));
    QToolButton* forward = historyButton(this, QStringLiteral("HelpForward"),
                                         QStringLiteral("Forward"), QStringLiteral("go-next"));

    auto* search = new SearchBox(this);
    search_ = search;
    search_->setObjectName(QStringLiteral("HelpSearch"));
    search_->setPlaceholderText(QStringLiteral("Search The Guide"));
    search_->setAccessibleName(QStringLiteral("Search The Guide"));
    findStatus_ = new QLabel(this);
    findStatus_->setObjectName(QStringLiteral("HelpFindStatus"));

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpText"));
    browser_->setAccessibleName(QStringLiteral("User Guide"));
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(back);
    bar->addWidget(forward);
    bar->addSpacing(12);
    bar->addWidget(search_, 1);
    bar->addWidget(findStatus_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(browser_, 1);
    resize(760, 640);

    connect(back, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    // Typing searches from the start of the guide, so the first match shows at once.
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) {
        QTextCursor start = browser_->textCursor();
        start.movePosition(QTextCursor::Start);
        browser_->setTextCursor(start);
        find(text);
    });
    search->onEnter = [this](bool backwards) { find(search_->text(), backwards); };
    auto* focusSearch = new QShortcut(QKeySequence::Find, this);
    connect(focusSearch, &QShortcut::activated, this, [this] {
        search_->setFocus(Qt::ShortcutFocusReason);
        search_->selectAll();
    });
    auto* next = new QShortcut(QKeySequence::FindNext, this);
    connect(next, &QShortcut::activated, this, [this] { find(search_->text()); });
    auto* previous = new QShortcut(QKeySequence::FindPrevious, this);
    connect(previous, &QShortcut::activated, this, [this] { find(search_->text(), true); });
}

bool HelpWindow::load(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable() || info.size() > kMaxGuideBytes) return false;
    browser_->clearHistory();
    browser_->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    if (browser_->toPlainText().isEmpty()) return false;
    setWindowTitle(browser_->documentTitle().isEmpty() ? QStringLiteral("User Guide")
                                                       : browser_->documentTitle());
    return true;
}

bool HelpWindow::find(const QString& text, bool backwards) {
    findStatus_->clear();
    if (text.isEmpty()) return false;
    const QTextDocument::FindFlags flags =
        backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    if (browser_->find(text, flags)) return true;
    // Wrap round once: from the other end of the guide.
    QTextCursor from = browser_->textCursor();
    from.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
    browser_->setTextCursor(from);
    if (browser_->find(text, flags)) return true;
    findStatus_->setText(QStringLiteral("Not Found"));
    return false;
}

void HelpWindow::followLink(const QUrl& url) {
    const QUrl target = browser_->source().resolved(url);
    // Places inside the guide's own file open here; anything else (a web address, another
    // document) goes to the desktop, which may have no program for it.
    if (target.isLocalFile() &&
        target.adjusted(QUrl::RemoveFragment) == browser_->source().adjusted(QUrl::RemoveFragment)) {
        browser_->setSource(target);
        return;
    }
    if (documents_ != nullptr)
        documents_->open(target.isLocalFile() ? target.toLocalFile() : target.toString());
}

}  // namespace uvv
