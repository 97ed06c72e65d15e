#include "MainWindow.h"

#include "shell/core/AppInfo.h"
#include "shell/core/ResultColumns.h"
#include "shell/core/ToolCatalogue.h"
#include "shell/core/Waits.h"
#include "shell/ui/Icons.h"
#include "shell/core/SettingsStore.h"
#include "shell/ui/LayoutEngine.h"
#include "shell/ui/ResultTable.h"
#include "shell/ui/Settings.h"
#include "app/AboutBox.h"
#include "app/HostListDialog.h"
#include "dns/ui/DnsPage.h"
#include "icmp/core/PingTraceroute.h"
#include "icmp/ui/IpScannerPage.h"
#include "icmp/ui/PingPage.h"
#include "icmp/ui/PingTarget.h"
#include "icmp/ui/TraceroutePage.h"
#include "localinfo/ui/LocalInfoPageForm.h"
#include "tcpquery/ui/TcpQueryPages.h"
#include "dns/core/DnsAddressTool.h"
#include "dns/core/DnsResolver.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTcpSocket>
#include <QTime>
#include <QTreeWidget>
#include <QUdpSocket>

#include "ui_MainWindow.h"

namespace uvv {

namespace {

const QColor kLit(0, 255, 0);
const QColor kDark(0, 0, 0);
const QColor kOff(64, 64, 64);

}  // namespace

VADIDArod::VADIDArod(AppServices services, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::VADIDArod>()), services_(std::move(services)) {
    ui_->setupUi(this);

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

    // Socket controls of the window; the query tools use ProjectWinsock.
    projectWinsock_ = new QTcpSocket(this);
    projectWinsock_->setObjectName(QStringLiteral("ProjectWinsock"));
    portScanWinsock_ = new QTcpSocket(this);
    portScanWinsock_->setObjectName(QStringLiteral("PortScanWinsock"));
    dnsWinsock_ = new QUdpSocket(this);
    dnsWinsock_->setObjectName(QStringLiteral("DNSWinsock"));
    socketTimer_ = new QTimer(this);
    socketTimer_->setObjectName(QStringLiteral("SocketTimer"));

    setLight(ui_->Act1, kOff);
    setLight(ui_->Act2, kOff);

    setWindowIcon(icons::appIcon());
    ui_->ManageHostsButton->setIcon(icons::manageHostsIcon());
    ui_->SaveToFile->setIcon(icons::saveIcon());
    ui_->ExitButton->setIcon(icons::exitIcon());
    const qreal dpr = devicePixelRatioF();
    ui_->VAZORUzoza->setPixmap(icons::productPixmap(ui_->VAZORUzoza->size(), dpr));
    ui_->Banner->setPixmap(icons::bannerPixmap(ui_->Banner->size(), dpr));

    // Tool bar: the action of position i selects tool i.
    for (int i = 1; i <= 13; ++i) {
        auto* action = findChild<QAction*>(QStringLiteral("ToolButton_%1").arg(i));
        if (!action) continue;
        action->setIcon(icons::toolIcon(i));
        connect(action, &QAction::triggered, this, [this, i] {
            SelectTool(i);
            SelectCurrentButton();
        });
    }
    connect(ui_->ExitButton, &QAbstractButton::clicked, this, &QWidget::close);
    ui_->VAZORUzoza->installEventFilter(this);
    ui_->Banner->installEventFilter(this);
    connect(ui_->ManageHostsButton, &QAbstractButton::clicked, this, &VADIDArod::manageHosts);
    layout_ = std::make_unique<LayoutEngine>(this, [this] { SetupResultColumns(); });

    load();
}

VADIDArod::~VADIDArod() = default;

QWidget* VADIDArod::frame(int page) const {
    return findChild<QWidget*>(QStringLiteral("UtilFrame_%1").arg(page));
}

void VADIDArod::setupPages() {
    // Each page's controls come from its module's form, applied onto its frame.
    QComboBox* host = ui_->HostNameBox;
    new DnsPage(*this, frame(1), host, *dnsResolver_, *dnsAddressTool_, this);
    new IpScannerPage(*this, frame(2), host, this);
    new TraceroutePage(*this, frame(3), host, *echoEngine_, *pingTarget_, this);
    new PingPage(*this, frame(4), host, *echoEngine_, *pingTarget_, this);
    setupWhoisPage(frame(5));
    setupFingerPage(frame(6));
    setupPortScannerPage(frame(7));
    setupQuoteTimePage(frame(8));
    setupLocalInfoPage(frame(9));
}

void VADIDArod::manageHosts() {
    HostListDialog dialog(*services_.platform.prompts,
                          {ui_->HostNameBox, findChild<QComboBox*>(QStringLiteral("DNSServer")),
                           findChild<QComboBox*>(QStringLiteral("WhoisServer")),
                           findChild<QComboBox*>(QStringLiteral("QODServer")),
                           findChild<QComboBox*>(QStringLiteral("TimeServer"))},
                          this);
    runModal(dialog);
}

// The window's load sequence.
void VADIDArod::load() {
    SetStatusText(QStringLiteral("DNS Utility"));
    static_cast<QGroupBox*>(frame(1))->setTitle(QStringLiteral("DNS Utility"));
    state_.CurrentTool = QStringLiteral("DNS");
    ui_->HostNameBoxLabel->raise();
    ui_->HostNameBox->raise();
    layout_->reset();
    dnsResolver_ = services_.makeDnsResolver ? services_.makeDnsResolver()
                                             : std::make_unique<DnsResolver>();
    dnsAddressTool_ = std::make_unique<DnsAddressTool>(services_.platform.resolver);
    echoEngine_ = std::make_unique<PingTraceroute>(*services_.platform.icmp);
    pingTarget_ = std::make_unique<PingTarget>();
    setupPages();
    if (auto* progress = findChild<QProgressBar*>(QStringLiteral("TOProgress")))
        progress->setValue(progress->maximum());
    SetupResultColumns();
    for (int page = 1; page <= 9; ++page) {
        frame(page)->setProperty("Tag", QStringLiteral("R"));
        frame(page)->setVisible(page == 1);
    }
    settings_ = std::make_unique<SettingsStore>(services_.platform.settingsFile);
    LoadSettings(this, *settings_);
    LoadDnsServerList(
        *this, findChild<QComboBox*>(QStringLiteral("DNSServer")),
        [this](const QString& key) { return ReadSetting(*settings_, key, QString()); },
        *dnsResolver_);
    if (auto* ttl = findChild<QComboBox*>(QStringLiteral("PacketTTL"))) {
        ttl->clear();
        for (int i = 1; i <= 255; ++i) ttl->addItem(QString::number(i));
        ttl->setCurrentIndex(254);
    }
    QApplication::restoreOverrideCursor();
    SelectTool(ReadLastButton(*settings_));
}

void VADIDArod::SelectTool(int index) {
    const std::optional<ToolEntry> entry = ToolCatalogue(index);
    if (!entry) return;
    if (index == 9) SetupResultColumns();
    if (!entry->key.isEmpty()) state_.CurrentTool = entry->key;
    state_.LastButton = entry->lastButton;
    if (isPageIndex(index)) {
        if (defaultButton_) defaultButton_->setDefault(false);
        defaultButton_ = findChild<QPushButton*>(entry->enterButton);
        if (defaultButton_) defaultButton_->setDefault(true);
    } else if (index == 11) {
        AboutBox about(services_.platform.documents, this);
        runModal(about);
    } else if (index == 13) {
        OpenHelpFile();
    }
    SetStatusText(entry->caption);
    if (!isPageIndex(index)) return;

    for (int page = 1; page <= 9; ++page) frame(page)->setVisible(page == index);
    if (auto* box = qobject_cast<QGroupBox*>(frame(index))) box->setTitle(entry->caption);

    if (entry->hostInFront) {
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
    // [localinfo] page 9 refreshes its report at once.
}

void VADIDArod::SelectCurrentButton() {
    for (int page = 1; page <= 9; ++page) {
        if (!frame(page)->isVisibleTo(this)) continue;
        const std::optional<ToolEntry> entry = ToolCatalogue(page);
        if (auto* button = findChild<QPushButton*>(entry->enterButton);
            button && button->isEnabled())
            button->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void VADIDArod::SetupResultColumns() {
    const QString tableName = ResultTableName(state_.CurrentTool);
    if (tableName.isEmpty()) return;
    ApplyResultColumns(findChild<QTreeWidget*>(tableName), state_.CurrentTool);
}

void VADIDArod::OpenHelpFile() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (services_.platform.documents)
        services_.platform.documents->open(QCoreApplication::applicationDirPath() +
                                           QStringLiteral("/zarvo.chm"));
    QApplication::restoreOverrideCursor();
}

void VADIDArod::SetStatusText(const QString& text) { statusPanels_[0]->setText(text); }

QString VADIDArod::statusText() const { return statusPanels_[0]->text(); }

void VADIDArod::setLight(QWidget* light, const QColor& color) {
    QPalette palette = light->palette();
    palette.setColor(QPalette::Window, color);
    light->setPalette(palette);
}

void VADIDArod::ActivityTick() {
    state_.Idle = false;
    ui_->SaveToFile->setEnabled(false);
    ui_->RUDAvudEru->setEnabled(false);
    PauseSeconds(0.05);
    if (ui_->Act1->palette().color(QPalette::Window) == kLit) {
        setLight(ui_->Act2, kLit);
        setLight(ui_->Act1, kDark);
    } else {
        setLight(ui_->Act2, kDark);
        setLight(ui_->Act1, kLit);
    }
    ui_->Act1->repaint();
    ui_->Act2->repaint();
}

void VADIDArod::EndActivity() {
    PauseSeconds(0.08);
    setLight(ui_->Act1, kOff);
    setLight(ui_->Act2, kOff);
    ui_->Act1->repaint();
    ui_->Act2->repaint();
    state_.Idle = true;
    ui_->RUDAvudEru->setEnabled(true);
    ui_->SaveToFile->setEnabled(true);
    SelectCurrentButton();
}

int VADIDArod::runModal(QDialog& dialog) {
    if (services_.runModal) return services_.runModal(dialog);
    return dialog.exec();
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
    if (!shutDown_) shutDown();
    event->accept();
    // A tool still waiting underneath this close is not returned into: the process ends here.
    if (nestedWaitDepth() > 0 && services_.endProcess) services_.endProcess();
}

void VADIDArod::shutDown() {
    shutDown_ = true;
    clockTimer_.stop();
    for (QAbstractSocket* socket :
         {static_cast<QAbstractSocket*>(projectWinsock_), static_cast<QAbstractSocket*>(portScanWinsock_),
          static_cast<QAbstractSocket*>(dnsWinsock_)}) {
        if (socket->state() != QAbstractSocket::UnconnectedState) socket->abort();
    }
    SaveSettings(this, state_.LastButton, *settings_);
    const QString failure = settings_->flush();
    if (!failure.isEmpty() && services_.platform.prompts)
        services_.platform.prompts->message(failure, MessageIcon::Exclamation, kAppTitle);
    // The resolver objects are released, unless a query still runs on them underneath.
    if (nestedWaitDepth() == 0) {
        dnsAddressTool_.reset();
        dnsResolver_.reset();
    }
}

std::unique_ptr<VADIDArod> StartApplication(AppServices services) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto window = std::make_unique<VADIDArod>(std::move(services));
    window->show();
    window->setWindowTitle(windowCaption());
    return window;
}

}  // namespace uvv
