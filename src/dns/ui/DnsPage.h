#pragma once

#include "dns/core/DnsResolver.h"
#include "shell/ui/Page.h"

#include <QObject>

#include <qcoro/qcorotask.h>
#include <QString>

#include <functional>
#include <memory>

#include "ui_DnsPage.h"

class QComboBox;
class QTreeWidgetItem;

namespace uvv {

class DnsAddressTool;
class Shell;

// The DNS page: asks one server one question and lists every record of the reply; a
// double-click copies a row and shows its record in full.
class DnsPage : public QObject, public Page {
    Q_OBJECT

public:
    DnsPage(Shell& shell, QWidget* frame, QComboBox* hostNameBox, DnsResolver& resolver,
            DnsAddressTool& addressTool, QObject* parent = nullptr);

    QCoro::Task<> DNSQuery_Click();
    void DNSClear_Click();
    QCoro::Task<> DNSLV_DblClick();

    // Page
    const PageEntry& entry() const override;
    QPushButton* enterButton() const override { return ui.DNSQuery; }
    QTreeWidget* resultTable() const override { return ui.DNSLV; }
    TableLayout tableLayout() const override;
    // The remembered server list, the servers of the machine (see LoadDnsServerList) and the
    // query type.
    void loadSettings(SettingsStore& store) override;
    void saveSettings(SettingsStore& store) override;
    std::vector<RememberedList> rememberedLists() const override;
    PageReport report() const override;

    const Ui::DnsPage& form() const { return ui; }
    // The response of the last query; rows of DNSLV point into it.
    const std::shared_ptr<const DnsResponse>& currentResponse() const { return response_; }

private:
    // Shows a modal critical message with the application title.
    QCoro::Task<> message(QString text);
    void fillQueryTypes();
    void addRow(int section, int index, const DnsRecord& record);
    // Lists the records of the response, until a Clear ends the listing.
    QCoro::Task<> listRecords(std::shared_ptr<const DnsResponse> response, unsigned clears);

    Ui::DnsPage ui;
    Shell& shell_;
    QComboBox* hostNameBox_;
    DnsResolver& resolver_;
    DnsAddressTool& addressTool_;
    std::shared_ptr<const DnsResponse> response_;
    // True while a query waits for its server or lists its rows: Clear then ends the listing but
    // leaves the end of the busy state to the query.
    bool querying_ = false;
    // Counts clears, so that a listing interrupted by DNSClear stops instead of refilling the table.
    unsigned clears_ = 0;
};

// Completes the server box once at start-up: the servers stored under DNSServer00..DNSServer20
// (up to the first gap), then the machine's servers from the resolver that the box does not hold
// yet; tells the user when there are none, otherwise selects the first entry.
void LoadDnsServerList(Shell& shell, QComboBox* dnsServer,
                       const std::function<QString(const QString& key)>& readSetting,
                       DnsResolver& resolver);

}  // namespace uvv
