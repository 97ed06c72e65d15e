#include "dns/ui/DnsPage.h"

#include "shell/core/AppInfo.h"
#include "shell/core/Shell.h"
#include "shell/core/Waits.h"
#include "shell/ui/Icons.h"
#include "shell/ui/ComboLists.h"
#include "shell/ui/ResultTable.h"
#include "dns/core/DnsAddressTool.h"
#include "dns/core/DnsErrors.h"
#include "dns/core/RecordTexts.h"
#include "dns/ui/DnsDetails.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QTreeWidget>

namespace uvv {
namespace {

// The row key "<section> <index>" links a row of DNSLV back to its record.
constexpr int kRowKeyRole = Qt::UserRole;

QString rowKey(int section, int index) { return QStringLiteral("%1 %2").arg(section).arg(index); }

const DnsRecordList* sectionList(const DnsResponse& response, int section) {
    switch (section) {
    case 1: return &response.Answers;
    case 2: return &response.Authority;
    case 3: return &response.Additional;
    default: return nullptr;
    }
}

// Restores the normal pointer however the query ends.
struct BusyPointer {
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace

DnsPage::DnsPage(Shell& shell, QWidget* frame, QComboBox* hostNameBox, DnsResolver& resolver,
                 DnsAddressTool& addressTool, QObject* parent)
    : QObject(parent), shell_(shell), hostNameBox_(hostNameBox), resolver_(resolver),
      addressTool_(addressTool) {
    ui.setupUi(frame);
    ui.DNSLV->setSelectionMode(QAbstractItemView::SingleSelection);
    fillQueryTypes();
    connect(ui.DNSQuery, &QPushButton::clicked, this, &DnsPage::DNSQuery_Click);
    connect(ui.DNSClear, &QPushButton::clicked, this, &DnsPage::DNSClear_Click);
    connect(ui.DNSLV, &QTreeWidget::itemDoubleClicked, this, [this] { DNSLV_DblClick(); });
}

void DnsPage::fillQueryTypes() {
    ui.DNSQueryType->clear();
    const QList<QueryTypeEntry> entries = QueryTypeEntries();
    for (const QueryTypeEntry& entry : entries) ui.DNSQueryType->addItem(entry.Text, entry.Code);
    ui.DNSQueryType->setCurrentIndex(0);
}

void DnsPage::message(const QString& text) {
    shell_.platform().prompts->message(text, MessageIcon::Critical, kAppTitle);
}

void DnsPage::DNSQuery_Click() {
    // The query waits in a nested event loop; a second press meanwhile must not start another
    // query on the same resolver.
    if (querying_) return;
    querying_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{querying_};

    ui.DNSLV->clear();
    const QString text = hostNameBox_->currentText();
    shell_.ActivityTick();
    if (text.trimmed().isEmpty()) {
        message(QStringLiteral("Please Specify A Domain or Hostname To Query For"));
        shell_.EndActivity();
        return;
    }

    const int type = ui.DNSQueryType->currentData().isValid() ? ui.DNSQueryType->currentData().toInt() : 1;
    QString name = text;
    if (!CanonicalIPv4Text(text).isEmpty())
        name = DnsAddressTool::AddressToQueryName(DnsAddressTool::TextToAddress(text));

    const QString serverText = ui.DNSServer->currentText();
    const QString serverLookup = serverText.trimmed();
    DnsAddressTool& tool = addressTool_;
    const DnsAddress server = serverLookup.isEmpty()
                                  ? DnsAddress{0}
                                  : runBlocking([&tool, serverLookup] {
                                        return tool.ResolveServerAddress(serverLookup);
                                    });
    shell_.ActivityTick();
    if (server == 0) {
        message(QStringLiteral("Could Not Get An Address For Server '") + serverText +
                QStringLiteral("'"));
        shell_.EndActivity();
        ui.DNSServer->setFocus();
        return;
    }

    {
        BusyPointer busy;
        resolver_.ServerAddress = server;
        resolver_.ServerPort = 53;
        resolver_.Timeout = 5000;
        DnsResolver& resolver = resolver_;
        response_ = runBlocking([&resolver, name, type] { return resolver.Query(name, type, 1); });
        const std::shared_ptr<const DnsResponse> response = response_;
        const std::int32_t error = resolver_.LastError;
        shell_.ActivityTick();

        if (error == DnsError::InvalidArgument) {
            // No query was sent: say why, rather than "Unknown error: 10022".
            message(QStringLiteral("Query Failed: '") + name +
                    QStringLiteral("' is not a valid domain name (a label holds 1 to 63 "
                                   "characters, a whole name at most 255)"));
        } else if (error != 0) {
            message(QStringLiteral("Query Failed: ") + QueryErrorText(error));
        } else if (!response) {
            message(QStringLiteral("Query Failed: No response was returned"));
        } else if (response->Rcode != 0) {
            message(QStringLiteral("DNS Server Returned An Error: ") + RcodeText(response->Rcode));
        } else {
            AddToComboList(hostNameBox_);
            shell_.ActivityTick();
            const unsigned clears = clears_;
            for (int section = 1; section <= 3 && clears == clears_; ++section) {
                const DnsRecordList& list = *sectionList(*response, section);
                for (int index = 1; index <= list.Count(); ++index) {
                    shell_.ActivityTick();
                    // DNSClear pressed during the listing ends it with the table empty.
                    if (clears != clears_) break;
                    addRow(section, index, *list.Item(index));
                }
            }
        }
        shell_.EndActivity();
    }
}

void DnsPage::addRow(int section, int index, const DnsRecord& record) {
    auto* item = new QTreeWidgetItem(ui.DNSLV);
    item->setText(0, record.Name);
    item->setText(1, TypeMnemonic(record.Type));
    item->setText(2, RecordDataText(record));
    item->setIcon(0, icons::dnsSectionIcon(section));
    item->setData(0, kRowKeyRole, rowKey(section, index));
}

void DnsPage::DNSClear_Click() {
    ++clears_;
    ui.DNSLV->clear();
    shell_.EndActivity();
}

void DnsPage::DNSLV_DblClick() {
    CopySelectedRow(shell_, ui.DNSLV, 1);
    const QList<QTreeWidgetItem*> selected = ui.DNSLV->selectedItems();
    if (selected.isEmpty() || !response_) return;
    const QString key = selected.first()->data(0, kRowKeyRole).toString();
    if (key.size() < 3) return;
    const DnsRecordList* list = sectionList(*response_, key.left(1).toInt());
    bool ok = false;
    const int index = key.mid(2).toInt(&ok);
    const DnsRecord* record = (list && ok) ? list->Item(index) : nullptr;
    if (!record) return;
    // The dialog keeps its own copy of the texts, so a later query cannot pull the record away.
    const std::shared_ptr<const DnsResponse> keep = response_;
    DnsDetails dialog(*record, ui.DNSLV->window());
    shell_.runModal(dialog);
}

void LoadDnsServerList(Shell& shell, QComboBox* dnsServer,
                       const std::function<QString(const QString& key)>& readSetting,
                       DnsResolver& resolver) {
    shell.SetStatusText(QStringLiteral("Loading DNS Server Values"));
    for (int i = 0; i <= 20; ++i) {
        const QString value =
            readSetting(QStringLiteral("DNSServer%1").arg(i, 2, 10, QLatin1Char('0'))).trimmed();
        if (value.isEmpty()) break;
        dnsServer->addItem(value);
    }
    if (dnsServer->count() == 0) {
        const QList<DnsAddress> servers = resolver.SystemServers();
        for (DnsAddress address : servers) dnsServer->addItem(DnsAddressTool::AddressToText(address));
    }
    if (dnsServer->count() == 0) {
        shell.platform().prompts->message(
            QStringLiteral("No DNS Servers could Be Found! Please Supply One."), MessageIcon::Critical,
            kAppTitle);
        return;
    }
    dnsServer->setCurrentIndex(0);
}

}  // namespace uvv
