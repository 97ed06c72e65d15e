#include "MainWindow.h"

#include "app/AboutBox.h"
#include "app/HelpFile.h"
#include "app/HelpWindow.h"
#include "app/HostListDialog.h"
#include "dns/core/DnsAddressTool.h"
#include "dns/core/DnsResolver.h"
#include "dns/ui/DnsPage.h"
#include "icmp/core/PingTraceroute.h"
#include "icmp/ui/IpScannerPage.h"
#include "icmp/ui/PingPage.h"
#include "icmp/ui/PingTarget.h"
#include "icmp/ui/TraceroutePage.h"
#include "localinfo/ui/LocalInfoPage.h"
#include "platform/Prompts.h"
#include "report/core/OpenSave.h"
#include "report/core/ReportWriter.h"
#include "shell/core/AppInfo.h"
#include "shell/core/SettingsStore.h"
#include "shell/waits/Waits.h"
#include "shell/core/WindowPlace.h"
#include "shell/ui/ActivityLight.h"
#include "shell/ui/ComboLists.h"
#include "shell/ui/CopyMenu.h"
#include "shell/ui/FocusRing.h"
#include "shell/ui/DesignScale.h"
#include "shell/ui/Icons.h"
#include "shell/ui/LayoutEngine.h"
#include "shell/ui/Page.h"
#include "shell/ui/ResultTable.h"
#include "shell/ui/TabOrder.h"
#include "shell/ui/WindowModal.h"
#include "tcpquery/ui/FingerPage.h"
#include "tcpquery/ui/PortScannerPage.h"
#include "tcpquery/ui/QuoteTimePage.h"
#include "tcpquery/ui/WhoisPage.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTime>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "ui_MainWindow.h"

namespace uvv {

namespace {

const QColor kLit(0, 255, 0);
const QColor kDark(0, 0, 0);
const QColor kOff(64, 64, 64);
const QString kHelpNotOpened = QStringLiteral("The Help File Could Not Be Opened");
// How long a run may take to end after the window's close before the process ends anyway.
constexpr int kCloseDeadlineMs = 900;

}  // namespace

VADIDArod::VADIDArod(AppServices services, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::VADIDArod>()), services_(std::move(services)) {
    ui_->setupUi(this);
    // Every control shows plainly when it has the focus, in this window and its dialogs.
    FocusRing::install(qobject_cast<QApplication*>(QCoreApplication::instance()));
    // The design geometry grows with the window font; the pages' forms follow in load().
    ScaleDesignGeometry(this);

    // Status bar panels: status text, current time, current date.
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("ToolBoxBarPanel%1").arg(i + 1));
        panel->setTextFormat(Qt::PlainText);
        statusPanels_[static_cast<size_t>(i)] = panel;
    }
    ui_->ToolBoxBar->addWidget(statusPanels_[0], 1);
    ui_->ToolBoxBar->addPermanentWidget(statusPanels_[1]);
    ui_->ToolBoxBar->addPermanentWidget(statusPanels_[2]);
    updateClock();
    connect(&clockTimer_, &QTimer::timeout, this, &VADIDArod::updateClock);
    clockTimer_.start(1000);

    ui_->Act1->setColor(kOff);
    ui_->Act2->setColor(kOff);

    setWindowIcon(icons::appIcon());
    ui_->ManageHostsButton->setIcon(icons::manageHostsIcon());
    ui_->SaveToFile->setIcon(icons::saveIcon());
    ui_->ExitButton->setIcon(icons::exitIcon());
    const qreal dpr = devicePixelRatioF();
    ui_->VAZORUzoza->setPixmap(icons::productPixmap(ui_->VAZORUzoza->size(), dpr));
    ui_->Banner->setPixmap(icons::bannerPixmap(ui_->Banner->size(), dpr));

    // Tool bar: the action of position i selects tool i. While a tool runs the tool bar is
    // disabled and ignores clicks. The page buttons show which page is in front and answer
    // Ctrl+1 to Ctrl+9; Help answers F1. Its buttons take the focus by Tab, and Space presses them.
    auto* pageButtons = new QActionGroup(this);
    pageButtons->setExclusive(true);
    for (int i = 1; i <= 13; ++i) {
        auto* action = findChild<QAction*>(QStringLiteral("ToolButton_%1").arg(i));
        if (!action) continue;
        action->setIcon(icons::toolIcon(i));
        if (i <= 9) {
            action->setCheckable(true);
            pageButtons->addAction(action);
            action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + i)));
        } else if (i == 13) {
            action->setShortcut(QKeySequence::HelpContents);
        }
        action->setShortcutContext(Qt::WindowShortcut);
        if (QWidget* button = ui_->RUDAvudEru->widgetForAction(action))
            button->setFocusPolicy(Qt::TabFocus);
        connect(action, &QAction::triggered, this, [this, i] {
            if (state_.Busy || closing_) {
                checkFrontPage();
                return;
            }
            SelectTool(i);
            SelectCurrentButton();
        });
    }
    for (QWidget* button : {static_cast<QWidget*>(ui_->ManageHostsButton),
                            static_cast<QWidget*>(ui_->SaveToFile),
                            static_cast<QWidget*>(ui_->ExitButton)})
        button->setFocusPolicy(Qt::TabFocus);
    hostFocusPolicy_ = ui_->HostNameBox->focusPolicy();
    if (const QLineEdit* edit = ui_->HostNameBox->lineEdit())
        hostEditFocusPolicy_ = edit->focusPolicy();
    auto* save = new QShortcut(QKeySequence::Save, this);
    connect(save, &QShortcut::activated, this, [this] { launch(SaveToFile_Click()); });
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    connect(quit, &QShortcut::activated, this, &QWidget::close);
    connect(ui_->ExitButton, &QAbstractButton::clicked, this, &QWidget::close);
    ui_->VAZORUzoza->installEventFilter(this);
    ui_->Banner->installEventFilter(this);
    connect(ui_->ManageHostsButton, &QAbstractButton::clicked, this,
            [this] { launch(manageHosts()); });
    connect(ui_->SaveToFile, &QAbstractButton::clicked, this, [this] { launch(SaveToFile_Click()); });
    closeDeadline_.setSingleShot(true);
    connect(&closeDeadline_, &QTimer::timeout, this, [this] { launch(finishClose(false)); });
    connect(&operations(), &OperationSet::allEnded, this, [this] {
        if (closing_ && !closed_) launch(finishClose(true));
    });
    layout_ = std::make_unique<LayoutEngine>(this, [this] { SetupResultColumns(); });

    load();
}

VADIDArod::~VADIDArod() = default;

QWidget* VADIDArod::frame(int page) const {
    return findChild<QWidget*>(QStringLiteral("UtilFrame_%1").arg(page));
}

SweepServices VADIDArod::scannerServices() const {
    // The parallel IP scan asks the name servers through the same DNS transport as the DNS page.
    SweepServices sweep;
    sweep.makeDnsResolver = services_.makeDnsResolver
                                ? services_.makeDnsResolver
                                : [] { return std::make_unique<DnsResolver>(); };
    return sweep;
}

void VADIDArod::setupPages() {
    // Each page puts its module's form onto its frame; the list is in tool-bar order.
    QComboBox* host = ui_->HostNameBox;
    pages_ = {
        new DnsPage(*this, frame(1), host, *dnsResolver_, *dnsAddressTool_, this),
        new IpScannerPage(*this, frame(2), host, this, scannerServices()),
        new TraceroutePage(*this, frame(3), host, *echoEngine_, *pingTarget_, this),
        new PingPage(*this, frame(4), host, *echoEngine_, *pingTarget_, this),
        new WhoisPage(*this, frame(5), this),
        new FingerPage(*this, frame(6), this),
        new PortScannerPage(*this, frame(7), this),
        new QuoteTimePage(*this, frame(8), this),
        new LocalInfoPage(*this, frame(9), this),
    };
    for (Page* page : pages_) {
        const PageEntry& entry = page->entry();
        if (auto* action = findChild<QAction*>(QStringLiteral("ToolButton_%1").arg(entry.index))) {
            action->setText(entry.toolTip);
            action->setToolTip(entry.toolTip);
        }
        // Every result table and read-only text box of the page can copy what it shows.
        QWidget* pageFrame = frame(entry.index);
        for (QTreeWidget* table : pageFrame->findChildren<QTreeWidget*>()) InstallCopyMenu(table);
        for (QPlainTextEdit* box : pageFrame->findChildren<QPlainTextEdit*>())
            if (box->isReadOnly()) {
                InstallCopyMenu(box);
                // Tab leaves a result box; nothing can be typed into it.
                box->setTabChangesFocus(true);
            }
    }
}

Page* VADIDArod::page(int index) const {
    for (Page* p : pages_)
        if (p->entry().index == index) return p;
    return nullptr;
}

Page* VADIDArod::pageWithKey(const QString& key) const {
    for (Page* p : pages_)
        if (p->entry().key == key) return p;
    return nullptr;
}

QCoro::Task<> VADIDArod::manageHosts() {
    // The lists are the ones a run reads and stores into: they are not opened during a run.
    if (state_.Busy || closing_) co_return;
    std::array<QComboBox*, HostListDialog::kRows> boxes{ui_->HostNameBox};
    for (Page* p : pages_)
        for (const RememberedList& list : p->rememberedLists())
            if (list.row >= 0 && list.row < HostListDialog::kRows)
                boxes[static_cast<size_t>(list.row)] = list.box;
    HostListDialog dialog(*services_.platform.prompts, boxes, this);
    co_await runModal(dialog);
    // Its handlers may still wait on a box of theirs; the dialog goes once they have ended.
    co_await dialog.operations().settled();
}

QCoro::Task<> VADIDArod::showAbout() {
    AboutBox about(services_.platform.documents, this);
    co_await runModal(about);
}

// The window's load sequence.
void VADIDArod::load() {
    dnsResolver_ = services_.makeDnsResolver ? services_.makeDnsResolver()
                                             : std::make_unique<DnsResolver>();
    dnsAddressTool_ = std::make_unique<DnsAddressTool>(services_.platform.resolver);
    echoEngine_ = std::make_unique<PingTraceroute>(*services_.platform.icmp);
    pingTarget_ = std::make_unique<PingTarget>();
    setupPages();
    ScaleDesignGeometry(this);
    // The first page is set up before the stored page is chosen.
    const PageEntry& first = page(1)->entry();
    SetStatusText(first.caption);
    static_cast<QGroupBox*>(frame(1))->setTitle(first.caption);
    state_.CurrentTool = first.key;
    ui_->HostNameBoxLabel->raise();
    ui_->HostNameBox->raise();
    layout_->reset();
    SetupResultColumns();
    for (int index = 1; index <= 9; ++index) {
        frame(index)->setProperty("Tag", QStringLiteral("R"));
        frame(index)->setVisible(index == 1);
    }
    settings_ = std::make_unique<SettingsStore>(services_.platform.settingsFile);
    LoadComboList(ui_->HostNameBox, *settings_, QStringLiteral("Host"), QString());
    for (Page* p : pages_) p->loadSettings(*settings_);
    reportFilterIndex_ = FilterIndexOf(ReportFormatFromSetting(
        ReadSetting(*settings_, QStringLiteral("ReportFormat"), QString())));
    QApplication::restoreOverrideCursor();
    SelectTool(ReadLastButton(*settings_));
}

void VADIDArod::SelectTool(int index) {
    Page* selected = page(index);
    if (selected == nullptr && index != 11 && index != 13) return;
    if (index == 9) SetupResultColumns();
    QString caption;
    if (selected != nullptr) {
        const PageEntry& entry = selected->entry();
        caption = entry.caption;
        state_.CurrentTool = entry.key;
        state_.LastButton = entry.lastButton;
        if (defaultButton_) defaultButton_->setDefault(false);
        defaultButton_ = selected->enterButton();
        if (defaultButton_) defaultButton_->setDefault(true);
    } else if (index == 11) {
        caption = QStringLiteral("About This Application");
        state_.LastButton = 1;
        launch(showAbout());
    } else {
        caption = QStringLiteral("Load The Help File");
        state_.LastButton = 1;
        if (!OpenHelpFile()) caption = kHelpNotOpened;
    }
    SetStatusText(caption);
    if (selected == nullptr) return;

    for (int i = 1; i <= 9; ++i) frame(i)->setVisible(i == index);
    if (auto* box = qobject_cast<QGroupBox*>(frame(index))) box->setTitle(caption);

    if (selected->entry().hostInFront) {
        ui_->HostNameBoxLabel->raise();
        ui_->HostNameBox->raise();
    } else {
        ui_->HostNameBoxLabel->lower();
        ui_->HostNameBox->lower();
    }
    if (index == 1) {
        ui_->HostNameBoxLabel->lower();
        ui_->HostNameBox->setToolTip(QStringLiteral(
            "Enter The Domain Or Hostname (Some DNS Query Types Only Apply To Domains)"));
    } else {
        ui_->HostNameBox->setToolTip(QStringLiteral("The Hostname of Remote Machine"));
    }
    SetupResultColumns();
    frontPage_ = index;
    checkFrontPage();
    applyTabOrder(*selected);
    selected->selected();
}

void VADIDArod::checkFrontPage() {
    if (auto* action = findChild<QAction*>(QStringLiteral("ToolButton_%1").arg(frontPage_)))
        action->setChecked(true);
}

void VADIDArod::applyTabOrder(const Page& front) {
    // The shared host box takes the focus only where it stands in front of the page; behind a
    // page it cannot be seen.
    const bool hostInFront = front.entry().hostInFront;
    QComboBox* host = ui_->HostNameBox;
    host->setFocusPolicy(hostInFront ? hostFocusPolicy_ : Qt::NoFocus);
    if (QLineEdit* edit = host->lineEdit())
        edit->setFocusPolicy(hostInFront ? hostEditFocusPolicy_ : Qt::NoFocus);
    std::vector<QWidget*> over;
    if (hostInFront) over.push_back(host);
    std::vector<QWidget*> order = PageTabOrder(frame(front.entry().index), over);
    order.insert(order.end(), {ui_->ManageHostsButton, ui_->SaveToFile, ui_->ExitButton});
    for (QAction* action : ui_->RUDAvudEru->actions())
        if (QWidget* button = ui_->RUDAvudEru->widgetForAction(action);
            button && !action->isSeparator())
            order.push_back(button);
    ApplyTabOrder(order);
}

void VADIDArod::SelectCurrentButton() {
    for (Page* p : pages_) {
        if (!frame(p->entry().index)->isVisibleTo(this)) continue;
        if (QPushButton* button = p->enterButton(); button && button->isEnabled())
            button->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void VADIDArod::SetupResultColumns() {
    Page* current = pageWithKey(state_.CurrentTool);
    if (current == nullptr || current->resultTable() == nullptr) return;
    ApplyResultColumns(current->resultTable(), current->tableLayout());
}

bool VADIDArod::OpenHelpFile() {
    const QString guide = FindHelpFile(HelpFileCandidates(QCoreApplication::applicationDirPath()));
    if (guide.isEmpty()) return false;
    if (help_ == nullptr) help_ = new HelpWindow(services_.platform.documents, this);
    if (!help_->load(guide)) return false;
    help_->show();
    help_->raise();
    help_->activateWindow();
    return true;
}

QCoro::Task<> VADIDArod::SaveToFile_Click() {
    if (state_.Busy || closing_ || saving_) co_return;
    // One save dialog at a time: Ctrl+S again while it is open does nothing.
    saving_ = true;
    if (!openSave_) {
        openSave_ = std::make_unique<clsOpenSave>(services_.platform.fileDialogs);
        openSave_->SetFilterIndex(static_cast<std::int16_t>(reportFilterIndex_));
    }
    const Page* page = nullptr;
    for (const Page* p : pages_)
        if (p->reportsFor(state_.CurrentTool)) page = p;
    ReportContent content;
    content.tool = state_.CurrentTool;
    if (page != nullptr) {
        content.report = page->report();
        if (page->resultTable() != nullptr) content.table = TableContentOf(page->resultTable());
    }
    co_await uvv::SaveToFile_Click(*this, *openSave_, std::move(content));
    reportFilterIndex_ = openSave_->FilterIndex();
    saving_ = false;
}

void VADIDArod::SetStatusText(const QString& text) { statusPanels_[0]->setText(text); }

QString VADIDArod::statusText() const { return statusPanels_[0]->text(); }

void VADIDArod::setShellControlsEnabled(bool enabled) {
    ui_->SaveToFile->setEnabled(enabled);
    ui_->RUDAvudEru->setEnabled(enabled);
    ui_->ManageHostsButton->setEnabled(enabled);
}

void VADIDArod::BeginActivity() {
    state_.Busy = true;
    state_.Idle = false;
    setShellControlsEnabled(false);
}

QCoro::Task<> VADIDArod::ActivityTick() {
    BeginActivity();
    co_await PauseSeconds(0.05, &stopSignal(), EndsOn::Close);
    blinkLights();
}

void VADIDArod::BlinkActivity() {
    BeginActivity();
    blinkLights();
}

void VADIDArod::blinkLights() {
    if (ui_->Act1->color() == kLit) {
        ui_->Act2->setColor(kLit);
        ui_->Act1->setColor(kDark);
    } else {
        ui_->Act2->setColor(kDark);
        ui_->Act1->setColor(kLit);
    }
    ui_->Act1->update();
    ui_->Act2->update();
}

QCoro::Task<> VADIDArod::EndActivity() {
    co_await PauseSeconds(0.08, &stopSignal(), EndsOn::Close);
    FinishActivity();
}

void VADIDArod::FinishActivity() {
    ui_->Act1->setColor(kOff);
    ui_->Act2->setColor(kOff);
    ui_->Act1->update();
    ui_->Act2->update();
    state_.Idle = true;
    state_.Busy = false;
    if (!closing_) setShellControlsEnabled(true);
    SelectCurrentButton();
}

QCoro::Task<int> VADIDArod::runModal(QDialog& dialog) {
    if (services_.runModal) co_return services_.runModal(dialog);
    co_return co_await ShowWindowModal(dialog, &stopSignal());
}

void VADIDArod::updateClock() {
    const QLocale locale;
    statusPanels_[1]->setText(locale.toString(QTime::currentTime(), QLocale::ShortFormat));
    statusPanels_[2]->setText(locale.toString(QDate::currentDate(), QLocale::ShortFormat));
}

void VADIDArod::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && defaultButton_ &&
        defaultButton_->isEnabled() && defaultButton_->isVisibleTo(this)) {
        defaultButton_->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool VADIDArod::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == ui_->VAZORUzoza || watched == ui_->Banner)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (services_.platform.documents) services_.platform.documents->open(kHomePage);
        QApplication::restoreOverrideCursor();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void VADIDArod::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (layout_) layout_->handleResize();
}

void VADIDArod::closeEvent(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    if (!closing_) beginClose();
    // The window goes at once; the program ends once the runs have seen the close.
    event->accept();
    if (operations().inFlight() == 0) launch(finishClose(true));
}

void VADIDArod::beginClose() {
    closing_ = true;
    setShellControlsEnabled(false);
    // Every wait of every run ends now, and every later one at once.
    stopSignal().close();
    for (Page* p : pages_) p->stopRun();
    // Boxes and dialogs still open close as cancelled, the innermost first.
    QList<QDialog*> open = findChildren<QDialog*>();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->isVisible()) (*it)->reject();
    closeDeadline_.start(kCloseDeadlineMs);
}

QCoro::Task<> VADIDArod::finishClose(bool runsEnded) {
    if (closed_) co_return;
    closed_ = true;
    closeDeadline_.stop();
    hide();
    if (!shutDown_) shutDown();
    // The resolver objects are released once nothing runs on them.
    if (runsEnded) {
        dnsAddressTool_.reset();
        dnsResolver_.reset();
    }
    const QString failure = settingsFailure_;
    if (!failure.isEmpty() && services_.platform.prompts)
        co_await services_.platform.prompts->message(failure, MessageIcon::Exclamation, kAppTitle);
    if (!runsEnded && services_.endProcess) {
        services_.endProcess();
        co_return;
    }
    if (services_.quit) services_.quit();
}

void VADIDArod::shutDown() {
    shutDown_ = true;
    clockTimer_.stop();
    // Each page closes its open sockets and ends its run.
    for (Page* p : pages_) p->stopRun();
    settings_->write(QStringLiteral("Settings"), QStringLiteral("LastButton"),
                     QString::number(state_.LastButton));
    SaveComboList(ui_->HostNameBox, *settings_, QStringLiteral("Host"));
    for (Page* p : pages_) p->saveSettings(*settings_);
    // Written once a save has used another format than text; a missing key reads as text.
    const ReportFormat format = FormatOfFilterIndex(reportFilterIndex_);
    if (format != ReportFormat::Text ||
        settings_->contains(QStringLiteral("Settings"), QStringLiteral("ReportFormat")))
        settings_->write(QStringLiteral("Settings"), QStringLiteral("ReportFormat"),
                         ReportFormatSetting(format));
    savePlace();
    settingsFailure_ = settings_->flush();
}

void VADIDArod::restorePlace() {
    // The first layout pass has taken the design size as its baseline; the stored size is a
    // resize from there, so the controls follow it as they follow any resize.
    const QSize design = size();
    const WindowPlace place = ReadWindowPlace(*settings_, design);
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens << screen->availableGeometry();
    const QSize frameExtra = frameGeometry().size() - size();
    const QPoint at = place.position.value_or(pos());
    const QRect onScreen = KeepOnScreen(QRect(at, place.size + frameExtra), screens);
    resize(onScreen.size() - frameExtra);
    if (place.position || onScreen.topLeft() != at) move(onScreen.topLeft());
    if (place.maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

void VADIDArod::savePlace() {
    // A maximised window keeps the place it had before it was maximised.
    if (isMaximized()) {
        settings_->write(QStringLiteral("Settings"), QStringLiteral("WindowMaximized"),
                         QStringLiteral("True"));
        return;
    }
    WriteWindowPlace(*settings_, WindowPlace{pos(), size(), false});
}

std::unique_ptr<VADIDArod> StartApplication(AppServices services) {
    // The window ends the event loop itself, once its close has stopped every run.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto window = std::make_unique<VADIDArod>(std::move(services));
    window->show();
    window->restorePlace();
    window->setWindowTitle(windowCaption());
    return window;
}

}  // namespace uvv
