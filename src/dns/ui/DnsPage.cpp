#include "dns/ui/DnsPage.h"

#include "dns/core/DnsAddressTool.h"
#include "dns/core/DnsErrors.h"
#include "dns/core/DnsTexts.h"
#include "dns/core/RecordTexts.h"
#include "dns/ui/DnsDetails.h"
#include "dns/ui/VisibleTextDelegate.h"
#include "platform/Addresses.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"
#include "shell/core/AppInfo.h"
#include "shell/core/SettingsStore.h"
#include "shell/core/Shell.h"
#include "shell/waits/Waits.h"
#include "shell/ui/BusyPointer.h"
#include "shell/ui/ComboLists.h"
#include "shell/ui/Icons.h"
#include "shell/ui/PageSettings.h"
#include "shell/ui/ResultTable.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTreeWidget>

namespace uvv {
namespace {

// The row key "<section> <index>" links a row of DNSLV back to its record.
constexpr int kRowKeyRole = Qt::UserRole;
const QString kQueryTypeKey = QStringLiteral("DNSQueryType");

QString rowKey(int section, int index) { return QStringLiteral("%1 %2").arg(section).arg(index); }

const DnsRecordList* sectionList(const DnsResponse& response, int section) {
    switch (section) {
    case 1: return &response.Answers;
    case 2: return &response.Authority;
    case 3: return &response.Additional;
    default: return nullptr;
    }
}

}  // namespace

DnsPage::DnsPage(Shell& shell, QWidget* frame, QComboBox* hostNameBox, DnsResolver& resolver,
                 DnsAddressTool& addressTool, QObject* parent)
    : QObject(parent), shell_(shell), hostNameBox_(hostNameBox), resolver_(resolver),
      addressTool_(addressTool) {
    ui.setupUi(frame);
    ui.DNSLV->setSelectionMode(QAbstractItemView::SingleSelection);
    // A server's texts show every control character they hold; the rows keep them as received
    // for the clipboard and the report.
    ui.DNSLV->setItemDelegate(new VisibleTextDelegate(ui.DNSLV));
    fillQueryTypes();
    connect(ui.DNSQuery, &QPushButton::clicked, this, [this] { shell_.launch(DNSQuery_Click()); });
    connect(ui.DNSClear, &QPushButton::clicked, this, &DnsPage::DNSClear_Click);
    connect(ui.DNSLV, &QTreeWidget::itemDoubleClicked, this,
            [this] { shell_.launch(DNSLV_DblClick()); });
}

void DnsPage::fillQueryTypes() {
    ui.DNSQueryType->clear();
    const QList<QueryTypeEntry> entries = QueryTypeEntries();
    for (const QueryTypeEntry& entry : entries) ui.DNSQueryType->addItem(entry.Text, entry.Code);
    ui.DNSQueryType->setCurrentIndex(0);
}

QCoro::Task<> DnsPage::message(QString text) {
    co_await shell_.tell(std::move(text), MessageIcon::Critical, kAppTitle);
}

QCoro::Task<> DnsPage::DNSQuery_Click() {
    // A press during a query must not start another run.
    if (shell_.busy()) co_return;
    shell_.BeginActivity();
    shell_.state().StopRequested = false;
    querying_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{querying_};
    // DNSClear pressed at any time during the query leaves the table empty: the listing below
    // checks this count against the one at the query's start.
    const unsigned clears = clears_;

    ui.DNSLV->clear();
    ui.DNSInfo->clear();
    // What the status line said about an earlier run (a copied row) is over.
    shell_.SetStatusText(entry().caption);
    const QString text = hostNameBox_->currentText();
    co_await shell_.ActivityTick();
    if (text.trimmed().isEmpty()) {
        co_await message(QStringLiteral("Please Specify A Domain or Hostname To Query For"));
        co_await shell_.EndActivity();
        co_return;
    }

    const QString typeText = ui.DNSQueryType->currentText();
    const std::optional<int> type = ParseQueryType(typeText);
    if (!type) {
        co_await message(QStringLiteral("Unknown Query Type '") + typeText +
                         QStringLiteral("': Pick One From The List, Or Type TYPE Followed By "
                                        "Its Number (0 To 65535)"));
        co_await shell_.EndActivity();
        ui.DNSQueryType->setFocus();
        co_return;
    }
    // An address asks for its reverse name: an IPv6 literal its ip6.arpa name, an IPv4 address
    // built from the address as the check read it ("010.1.2.3" is 10.1.2.3, "a1.b2.c3.d4" is
    // 1.2.3.4).
    QString name = text;
    const std::optional<QHostAddress> typed = ParseAddress(text);
    if (typed && typed->protocol() == QAbstractSocket::IPv6Protocol)
        name = DnsAddressTool::AddressToQueryName(*typed);
    else if (const QString address = CanonicalIPv4Text(text); !address.isEmpty())
        name = DnsAddressTool::AddressToQueryName(DnsAddressTool::TextToAddress(address));

    const QString serverText = ui.DNSServer->currentText();
    const QString serverLookup = serverText.trimmed();
    DnsAddress server;
    if (!serverLookup.isEmpty()) {
        // A server typed as a name is looked up off the UI thread; the tool only reads.
        const DnsAddressTool* tool = &addressTool_;
        auto lookup = [tool, serverLookup] { return tool->ResolveServerAddress(serverLookup); };
        const std::optional<DnsAddress> found =
            co_await RunOffThread(std::move(lookup), &shell_.stopSignal());
        server = found.value_or(DnsAddress());
    }
    co_await shell_.ActivityTick();
    if (shell_.closing()) {
        co_await shell_.EndActivity();
        co_return;
    }
    if (server.isNull()) {
        co_await message(QStringLiteral("Could Not Get An Address For Server '") + serverText +
                         QStringLiteral("'"));
        co_await shell_.EndActivity();
        ui.DNSServer->setFocus();
        co_return;
    }

    {
        BusyPointer busy;
        resolver_.ServerAddress = server;
        resolver_.ServerPort = 53;
        resolver_.Timeout = 5000;
        response_ = co_await resolver_.Query(name, *type, 1, &shell_.stopSignal());
        const std::shared_ptr<const DnsResponse> response = response_;
        const std::int32_t error = resolver_.LastError;
        co_await shell_.ActivityTick();
        if (response) ui.DNSInfo->setText(AnswerFactsText(response->Facts));

        if (error == DnsError::Stopped) {
            // The window is closing: nothing to tell.
        } else if (error == DnsError::InvalidArgument) {
            // No query was sent: say why, rather than "Unknown error: 10022".
            co_await message(QStringLiteral("Query Failed: '") + name +
                             QStringLiteral("' is not a valid domain name (a label holds 1 to 63 "
                                            "characters, a whole name at most 255)"));
        } else if (error != 0) {
            co_await message(QStringLiteral("Query Failed: ") + QueryErrorText(error));
        } else if (!response) {
            co_await message(QStringLiteral("Query Failed: No response was returned"));
        } else if (response->Rcode != 0) {
            co_await message(QStringLiteral("DNS Server Returned An Error: ") +
                             RcodeText(response->Rcode));
        } else {
            AddToComboList(hostNameBox_);
            co_await shell_.ActivityTick();
            co_await listRecords(response, clears);
        }
        co_await shell_.EndActivity();
    }
}

QCoro::Task<> DnsPage::listRecords(std::shared_ptr<const DnsResponse> response,
                                       unsigned clears) {
    for (int section = 1; section <= 3; ++section) {
        const DnsRecordList& list = *sectionList(*response, section);
        for (int index = 1; index <= list.Count(); ++index) {
            co_await shell_.ActivityTick();
            if (clears != clears_) co_return;
            addRow(section, index, *list.Item(index));
        }
    }
}

void DnsPage::addRow(int section, int index, const DnsRecord& record) {
    auto* item = new QTreeWidgetItem(ui.DNSLV);
    item->setText(0, record.Name);
    item->setText(1, TypeText(record.Type));
    item->setText(2, RecordDataText(record));
    item->setIcon(0, icons::dnsSectionIcon(section));
    item->setData(0, kRowKeyRole, rowKey(section, index));
}

void DnsPage::DNSClear_Click() {
    ++clears_;
    ui.DNSLV->clear();
    // During a query the query itself ends the busy state once it has stopped listing.
    if (!querying_) shell_.launch(shell_.EndActivity());
}

QCoro::Task<> DnsPage::DNSLV_DblClick() {
    CopySelectedRow(shell_, ui.DNSLV, 1);
    // The details are those of the row just copied: the lowest-numbered selected row.
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < ui.DNSLV->topLevelItemCount() && row == nullptr; ++i)
        if (ui.DNSLV->topLevelItem(i)->isSelected()) row = ui.DNSLV->topLevelItem(i);
    if (row == nullptr || !response_) co_return;
    const QString key = row->data(0, kRowKeyRole).toString();
    if (key.size() < 3) co_return;
    const DnsRecordList* list = sectionList(*response_, key.left(1).toInt());
    bool ok = false;
    const int index = key.mid(2).toInt(&ok);
    const DnsRecord* record = (list && ok) ? list->Item(index) : nullptr;
    if (!record) co_return;
    // The dialog keeps its own copy of the texts, so a later query cannot pull the record away.
    const std::shared_ptr<const DnsResponse> keep = response_;
    DnsDetails dialog(*record, ui.DNSLV->window());
    co_await shell_.runModal(dialog);
}

const PageEntry& DnsPage::entry() const {
    static const PageEntry e{1, QStringLiteral("DNS Lookup"), QStringLiteral("DNS"),
                             QStringLiteral("DNS Utility"), true, 1};
    return e;
}

TableLayout DnsPage::tableLayout() const {
    return {100, {{QStringLiteral("Name"), 5}, {QStringLiteral("Type"), 1.5}, {QStringLiteral("Data"), 5.5}}};
}

void DnsPage::loadSettings(SettingsStore& store) {
    LoadComboList(ui.DNSServer, store, QStringLiteral("DNS"), QString());
    LoadDnsServerList(
        shell_, ui.DNSServer,
        [&store](const QString& key) { return ReadSetting(store, key, QString()); }, resolver_);
    if (store.contains(settingsSection(), kQueryTypeKey)) {
        const QString stored = store.read(settingsSection(), kQueryTypeKey, QString()).trimmed();
        const std::optional<int> code = ParseQueryType(stored);
        const int at = code ? ui.DNSQueryType->findData(*code) : -1;
        if (at >= 0) ui.DNSQueryType->setCurrentIndex(at);
        else if (code) ui.DNSQueryType->setEditText(stored);
    }
}

void DnsPage::saveSettings(SettingsStore& store) {
    SaveComboList(ui.DNSServer, store, QStringLiteral("DNS"));
    store.write(settingsSection(), kQueryTypeKey, ui.DNSQueryType->currentText().trimmed());
}

std::vector<RememberedList> DnsPage::rememberedLists() const { return {{1, ui.DNSServer}}; }

PageReport DnsPage::report() const {
    QStringList parameters{
        QStringLiteral("Hostname Queried For: ") + hostNameBox_->currentText().trimmed(),
        QStringLiteral("DNS Server Used: ") + ui.DNSServer->currentText().trimmed()};
    if (!ui.DNSInfo->text().isEmpty())
        parameters << QStringLiteral("Answer: ") + ui.DNSInfo->text();
    return {QStringLiteral("dnsquery.txt"), QStringLiteral("Output From the DNS Utility..."),
            parameters, ListToText(ui.DNSLV, ui.DNSLV->columnCount())};
}

}  // namespace uvv
