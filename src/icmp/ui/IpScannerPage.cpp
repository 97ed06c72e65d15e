#include "icmp/ui/IpScannerPage.h"

#include "shell/core/AppInfo.h"
#include "shell/core/Numbers.h"
#include "shell/core/Shell.h"
#include "shell/ui/BusyPointer.h"
#include "shell/ui/PageSettings.h"
#include "shell/ui/ResultTable.h"
#include "icmp/ui/AddressText.h"
#include "net/core/DNSFunctions.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QTreeWidget>

namespace uvv {

namespace {

bool outsideSegmentRange(double value) { return value < 0 || value > 255; }

}  // namespace

IpScannerPage::IpScannerPage(Shell& shell, QWidget* frame, QComboBox* hostNameBox,
                             QObject* parent)
    : QObject(parent), shell_(shell), hostNameBox_(hostNameBox) {
    ui.setupUi(frame);
    connect(ui.IPScanStart, &QPushButton::clicked, this,
            [this] { shell_.launch(IPScanStart_Click()); });
    connect(ui.IPScanStop, &QPushButton::clicked, this, &IpScannerPage::IPScanStop_Click);
    connect(ui.LoadIP, &QPushButton::clicked, this, [this] { shell_.launch(LoadIP_Click()); });
    connect(ui.StartIP, &QLineEdit::textChanged, this, &IpScannerPage::StartIP_Change);
    connect(ui.IPSCANLV, &QTreeWidget::itemDoubleClicked, this,
            [this] { CopySelectedRow(shell_, ui.IPSCANLV, 1); });
    ui.StartIP->installEventFilter(this);
    ui.EndIP->installEventFilter(this);
}

bool IpScannerPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !refocusing_) {
        // Only a move of the focus within the window checks the field; leaving the window or
        // opening a menu does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == ui.StartIP) StartIP_Validate();
            else if (watched == ui.EndIP) EndIP_Validate();
        }
    }
    return QObject::eventFilter(watched, event);
}

void IpScannerPage::refocus(QWidget* field) {
    if (!field->isVisible()) return;
    // Deferred: the focus is still being handed to the next control while FocusOut runs.
    QMetaObject::invokeMethod(
        field,
        [this, field] {
            refocusing_ = true;
            field->setFocus(Qt::OtherFocusReason);
            refocusing_ = false;
        },
        Qt::QueuedConnection);
}

void IpScannerPage::IPScanStop_Click() { shell_.RequestStop(); }

void IpScannerPage::StartIP_Change() {
    const QString text = ui.StartIP->text();
    const QStringList parts = text.split(u'.');
    if (parts.size() < 4) {
        ui.EndIP->clear();
        ui.FirstThree->setText(text);
        return;
    }
    ui.FirstThree->setText(parts[0].trimmed() + u'.' + parts[1].trimmed() + u'.' +
                           parts[2].trimmed() + u'.');
    ui.EndIP->setText(parts[3].trimmed());
}

void IpScannerPage::StartIP_Validate() {
    if (!IsValidIP(ui.StartIP->text())) refocus(ui.StartIP);
}

void IpScannerPage::EndIP_Validate() {
    if (!outsideSegmentRange(leadingNumber(ui.EndIP->text()))) return;
    const QString firstThree = ui.FirstThree->text();
    shell_.SetStatusText(QStringLiteral("Invalid IP Address Segment (0 to 255): ") + firstThree +
                         (firstThree.endsWith(u'.') ? QString() : QStringLiteral(".")) +
                         ui.EndIP->text());
    refocus(ui.EndIP);
}

QCoro::Task<> IpScannerPage::LoadIP_Click() {
    const QString host = hostNameBox_->currentText().trimmed();
    if (!host.isEmpty()) {
        const QString address = co_await GetIPFromHostName(shell_, host);
        ui.StartIP->setText(address);
        co_return;
    }
    co_await shell_.tell(QStringLiteral("There Is No Hostname To Load From The Hostname Box.  "
                                        "Please Type In An IP Address To Begin With"),
                         MessageIcon::Exclamation, kAppTitle);
}

QCoro::Task<> IpScannerPage::IPScanStart_Click() {
    if (shell_.busy()) co_return;
    ShellState& state = shell_.state();
    state.StopRequested = false;
    ui.IPSCANLV->clear();

    const auto fail = [this](const char* message, QWidget* field) {
        shell_.SetStatusText(QString::fromLatin1(message));
        // The check names the field to correct; the field that loses the focus is not checked.
        refocusing_ = true;
        field->setFocus(Qt::OtherFocusReason);
        refocusing_ = false;
    };
    const QString startText = ui.StartIP->text();
    const QString endText = ui.EndIP->text();
    const double endNumber = leadingNumber(endText);
    if (startText.trimmed().isEmpty()) {
        fail("The Starting IP Address Field cannot be blank!", ui.StartIP);
        co_return;
    }
    if (endText.trimmed().isEmpty()) {
        fail("The Ending IP Address Field cannot be blank!", ui.EndIP);
        co_return;
    }
    if (!IsValidIP(startText)) {
        fail("Invalid IP Address - Retry", ui.StartIP);
        co_return;
    }
    if (outsideSegmentRange(endNumber)) {
        fail("Invalid IP Address Segment Found (0 To 255 Valid)", ui.EndIP);
        co_return;
    }

    shell_.BeginActivity();
    ui.IPScanStart->setEnabled(false);
    ui.IPScanStop->setEnabled(true);
    {
        BusyPointer busy;
        const auto startPart =
            static_cast<std::int16_t>(leadingNumber(TextAfterLast(startText, u'.')));
        const QString prefix = TextBeforeLast(startText, u'.');
        const auto endPart = static_cast<std::int16_t>(roundHalfEven(endNumber));

        for (int part = startPart; part <= endPart; ++part) {
            if (shell_.stopRequested()) {
                shell_.SetStatusText(QStringLiteral("Cancelling Scan..."));
                break;
            }
            const QString address = prefix + u'.' + QString::number(part);
            shell_.SetStatusText(QStringLiteral("Scanning IP Address: ") + address);
            auto* item = new QTreeWidgetItem(ui.IPSCANLV);
            item->setText(0, address);
            ui.IPSCANLV->scrollToItem(item);
            co_await shell_.ActivityTick();
            const QString name = co_await LookupHostName(shell_, address);
            if (shell_.stopRequested()) {
                // Stop cut the look-up short: the address has no answer to show.
                shell_.SetStatusText(QStringLiteral("Cancelling Scan..."));
                break;
            }
            co_await shell_.ActivityTick();
            item->setText(1, name == QStringLiteral("Not Found") || name.trimmed().isEmpty()
                                 ? QStringLiteral("Not Found")
                                 : name);
            co_await shell_.ActivityTick();
        }
        co_await shell_.EndActivity();
        ui.IPScanStart->setEnabled(true);
        ui.IPScanStop->setEnabled(false);
    }
    shell_.SetStatusText(QStringLiteral("Finished Scanning"));
}

const PageEntry& IpScannerPage::entry() const {
    static const PageEntry e{2, QStringLiteral("IP Scanner"), QStringLiteral("IP Scanner"),
                             QStringLiteral("IP Scanner Utility"), false, 2};
    return e;
}

TableLayout IpScannerPage::tableLayout() const {
    return {150, {{QStringLiteral("IP Address"), 4}, {QStringLiteral("Hostname"), 10}}};
}

void IpScannerPage::loadSettings(SettingsStore& store) {
    loadText(ui.StartIP, store, QStringLiteral("StartIP"), QString());
    loadText(ui.EndIP, store, QStringLiteral("EndIP"), QString());
}

void IpScannerPage::saveSettings(SettingsStore& store) {
    saveText(ui.StartIP, store, QStringLiteral("StartIP"));
    saveText(ui.EndIP, store, QStringLiteral("EndIP"));
}

PageReport IpScannerPage::report() const {
    return {QStringLiteral("ipscan.txt"), QStringLiteral("Output From the IP Scanner Utility..."),
            {QStringLiteral("Starting IP Address: ") + ui.StartIP->text().trimmed(),
             QStringLiteral("Ending IP Address: ") + ui.FirstThree->text().trimmed() +
                 ui.EndIP->text().trimmed()},
            ListToText(ui.IPSCANLV, 2)};
}

}  // namespace uvv
